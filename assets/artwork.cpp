// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's pictures from their sources in this folder:
//   artwork svg SOURCE.svg OUT.jpg            a drawing, at the SVG's own size, as JPEG
//   artwork text SOURCE.txt OUT.jpg W H        right-aligned Persian prose on a light ground
//   artwork icon SOURCE.svg OUT_PREFIX         OUT_PREFIX-16.png ... -256.png with transparency,
//                                              and the same as raw premultiplied ARGB32 pixels
//                                              (OUT_PREFIX-16.argb ...) that need no decoding
// Text sources: lines starting with "#" are comments; the first other line is a heading when
// there are several, every further line a paragraph.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextOption>

#include <cstdio>

namespace {

constexpr int jpegQuality = 92;

bool fail(const QString &what)
{
    std::fprintf(stderr, "artwork: %s\n", qPrintable(what));
    return false;
}

bool save(const QImage &image, const QString &path, int quality = -1)
{
    return image.save(path, nullptr, quality) || fail(QStringLiteral("cannot write ") + path);
}

bool drawing(const QString &source, const QString &out)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read ") + source);
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return save(image, out, jpegQuality);
}

bool icon(const QString &source, const QString &prefix)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read ") + source);
    for (int size : {16, 24, 32, 48, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!save(image, QStringLiteral("%1-%2.png").arg(prefix).arg(size)))
            return false;
        QFile raw(QStringLiteral("%1-%2.argb").arg(prefix).arg(size));
        const auto bytes = qsizetype(image.sizeInBytes());
        if (!raw.open(QIODevice::WriteOnly) ||
            raw.write(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes)
            return fail(QStringLiteral("cannot write ") + raw.fileName());
    }
    return true;
}

bool prose(const QString &source, const QString &out, int width, int height)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + source);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line.trimmed();
    }
    QString html = QStringLiteral("<html><body dir='rtl' style='font-family: Tahoma; "
                                  "font-size: 11px; color: #000000'>");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool heading = i == 0 && lines.size() > 1;
        html += QStringLiteral("<p align='right' style='margin: 0 0 %1px 0;%2'>%3</p>")
                    .arg(heading ? 16 : 4)
                    .arg(heading ? QStringLiteral(" font-weight: bold") : QString())
                    .arg(lines[i].toHtmlEscaped());
    }
    html += QStringLiteral("</body></html>");

    QTextDocument document;
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(6);
    document.setHtml(html);
    document.setTextWidth(width);
    if (document.size().height() > height)
        return fail(
            QStringLiteral("the text of %1 does not fit in %2 pixels").arg(source).arg(height));

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&image);
    document.drawContents(&painter);
    painter.end();
    return save(image, out, jpegQuality);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"));
    const QStringList args = application.arguments();
    bool done = false;
    if (args.size() == 4 && args[1] == u"svg")
        done = drawing(args[2], args[3]);
    else if (args.size() == 4 && args[1] == u"icon")
        done = icon(args[2], args[3]);
    else if (args.size() == 6 && args[1] == u"text")
        done = prose(args[2], args[3], args[4].toInt(), args[5].toInt());
    else
        fail(QStringLiteral("usage: artwork svg|text|icon SOURCE OUT [W H]"));
    return done ? 0 : 1;
}
