// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's icon from its source at build time (the pictures are drawn at run time):
//   artwork icon SOURCE.svg OUT_PREFIX         OUT_PREFIX-16.png ... -256.png with transparency,
//                                              and the same as raw premultiplied ARGB32 pixels
//                                              (OUT_PREFIX-16.argb ...) that need no decoding
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool fail(const QString &what)
{
    std::fprintf(stderr, "artwork: %s\n", qPrintable(what));
    return false;
}

bool save(const QImage &image, const QString &path)
{
    return image.save(path) || fail(QStringLiteral("cannot write ") + path);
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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    bool done = false;
    if (args.size() == 4 && args[1] == u"icon")
        done = icon(args[2], args[3]);
    else
        fail(QStringLiteral("usage: artwork icon SOURCE OUT_PREFIX"));
    return done ? 0 : 1;
}
