// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch as a picture, a printed page and a report to hand in.
#include "SketchWindowTest.h"

class SketchExportTest : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

    // A 40 × 40 lattice truss: its rank is worked out aside while the panel says so, and its
    // 1,444 states of self-stress are too many to draw.
    // A picture of a sketch 10,000 grid steps wide fits 4,096 pixels, as PNG and as SVG.
    void aWideSketchIsExportedAtABoundedSize_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("PNG") << QS(".png");
        QTest::newRow("SVG") << QS(".svg");
    }

    void aWideSketchIsExportedAtABoundedSize()
    {
        QFETCH(QString, suffix);
        tool(TForm8::Tool::Joint);
        for (const char *x : {"0", "10000"}) {
            Form8->MaskEdit8->setText(QString::fromLatin1(x));
            Form8->MaskEdit9->setText(QS("0"));
            clickOn(Form8->Button1);
        }
        QCOMPARE(Form8->MaskEdit1->text(), QS("2"));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("wide") + suffix);
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        // The SVG's view box is the picture's pixels (its width is written in millimetres).
        QSize size = QImage(path).size();
        if (suffix == QS(".svg")) {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch box =
                QRegularExpression(QS("viewBox=\"0 0 (\\d+) (\\d+)\""))
                    .match(QString::fromUtf8(svg.readAll()));
            QVERIFY(box.hasMatch());
            size = QSize(box.captured(1).toInt(), box.captured(2).toInt());
        }
        QVERIFY2(size.width() > 1000 && size.width() <= 4096,
                 qPrintable(QString::number(size.width())));
        QVERIFY(size.height() > 0 && size.height() <= 4096);
    }

    // A long verdict is wrapped to the picture's width, not cut at its edge; PDF is a page.
    void picturesWrapTheirLinesAndComeAsPdfToo()
    {
        drawTriangle();
        const QString verdict = bare(Form8->Label8->text()).repeated(10);
        QImage shortLine, longLine;
        QVERIFY(shortLine.loadFromData(
            sketchPicture(*Form8->View, {QS("s = 1")}, QS("t"), PictureFormat::Png)));
        QVERIFY(longLine.loadFromData(
            sketchPicture(*Form8->View, {verdict}, QS("t"), PictureFormat::Png)));
        QCOMPARE(longLine.width(), shortLine.width());
        QVERIFY2(
            longLine.height() >= shortLine.height() + 2 * 16,
            qPrintable(QStringLiteral("%1 %2").arg(longLine.height()).arg(shortLine.height())));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("triangle.pdf"));
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Ctrl+P prints through the system's print dialog, laid out right to left; with no printer
    // the dialog prints to a PDF file, which holds the drawing and the panel's lines.
    void aSketchPrintsThroughTheRightToLeftPrintDialog()
    {
        drawTriangle();
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("printed.pdf"));
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool answered = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->metaObject()->className(), "QPrintDialog");
            direction = dialog->layoutDirection();
            auto *file = dialog->findChild<QLineEdit *>(QS("filename"));
            QVERIFY(file);
            file->setText(path);
            answered = true;
            dialog->accept();
        });
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(answered);
        QCOMPARE(direction, Qt::RightToLeft);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray printed = pdf.readAll();
        QVERIFY(printed.startsWith("%PDF-"));
        QVERIFY(printed.contains("/Count 1")); // one page
        // Read back, the page's words are the panel's, at a size that can be read on paper.
        QProcess words;
        words.start(QS("pdftotext"), {QS("-bbox"), path, QS("-")});
        QVERIFY(words.waitForFinished());
        const QString page = QString::fromUtf8(words.readAllStandardOutput());
        const QRegularExpression word(
            QS(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<)re"));
        QStringList readBack;
        for (const QRegularExpressionMatch &m : word.globalMatch(page)) {
            const double height = m.captured(2).toDouble() - m.captured(1).toDouble();
            QVERIFY2(height >= 7, qPrintable(m.captured(3) + u' ' + QString::number(height)));
            readBack << m.captured(3);
        }
        // The drawing's joint and member numbers first, then the panel's words.
        QVERIFY2(readBack.join(u' ').contains(QS("[0]")), qPrintable(readBack.join(u' ')));
        QVERIFY2(readBack.join(u' ').contains(QS("j = 3 m = 3 r = 0")),
                 qPrintable(readBack.join(u' ')));
        // Cancelled, nothing is printed and nothing is said.
        QVERIFY(QFile::remove(path));
        Form8->activateWindow();
        waitActive(Form8);
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The exported page carries the forces under the drawing, every one readable on paper: read
    // back from the PDF, the Pratt truss's reactions and its end post's push are there, each
    // number whole.
    void theExportedPageCarriesTheForces()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTRY_VERIFY(Form8->View->showsForces());
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("pratt.pdf"));
        answerNextFileDialog(path);
        key(Qt::Key_E, Qt::ControlModifier);
        QStringList readBack;
        for (const auto &[height, text] : pdfWords(path)) {
            QVERIFY2(height >= 7, qPrintable(text + u' ' + QString::number(height)));
            readBack << bare(text);
        }
        for (const QString &expected : {QS("-75/4"), QS("-18.75)"), QS("15"), QS("kN")})
            QVERIFY2(readBack.contains(expected), qPrintable(readBack.join(u' ')));
    }

    // The report to hand in, from the file menu: A4 pages in the file chosen, every word at
    // 7 pt or more, the Pratt truss's forces in its table and its joints' working, each page
    // numbered in its footer with the sketch's name.
    void theReportCarriesTheForcesAndTheWorking()
    {
        QVERIFY(Form8->openLocal(
            QFile::encodeName(QS(FRAMES_EXAMPLES "/pratt-truss.frames")).toStdString()));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("pratt-report"));
        answerNextFileDialog(path);
        fileMenuEntry(QS("گزارش برای تحویل (PDF)…"))->trigger();
        const QString written = path + QS(".pdf"); // the type's ending added
        QVERIFY(QFile::exists(written));
        QProcess info;
        info.start(QS("pdfinfo"), {written});
        QVERIFY(info.waitForFinished());
        const QString details = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(details.contains(QS("595 x 842 pts (A4)")), qPrintable(details));
        const int pages =
            QRegularExpression(QS(R"(Pages:\s+(\d+))")).match(details).captured(1).toInt();
        QVERIFY(pages >= 2);
        QStringList readBack;
        for (const auto &[height, text] : pdfWords(written)) {
            QVERIFY2(height >= 7, qPrintable(text + u' ' + QString::number(height)));
            readBack << bare(text);
        }
        // The forces by hand: chords 45/4 and -15, end posts -75/4, hangers 10, diagonals
        // 25/4; a joint's equation; the footer's name and the last page's number.
        for (const QString &expected :
             {QS("45/4"), QS("-15"), QS("-75/4"), QS("10"), QS("25/4"), QS("ΣFy"),
              QS("pratt-truss.frames"), QString::number(pages)})
            QVERIFY2(readBack.contains(expected), qPrintable(readBack.join(u' ')));
        QCOMPARE(readBack.count(QS("pratt-truss.frames")), pages + 1); // the title and footers
    }

    // An SVG export drawn by librsvg (rsvg-convert, as Debian's image viewers draw it) looks
    // as the PNG export does: the members thin lines at their places, the lines of text
    // where the PNG has them.
    void anSvgExportDrawsAsThePngDoes()
    {
        drawTriangle();
        tool(TForm8::Tool::Roller);
        for (Joint at : triangle)
            clickAt(at);
        QTRY_VERIFY(bare(Form8->Label8->text()).contains(QS("هندسه")));
        const QStringList lines{QS("j = 3   m = 3   r = 3   n = 0   s = 1   k = 1"),
                                bare(Form8->Label8->text())};
        QImage png;
        QVERIFY(png.loadFromData(sketchPicture(*Form8->View, lines, QS("t"), PictureFormat::Png)));
        QTemporaryDir scratch;
        const QString svg = scratch.filePath(QS("t.svg")), drawn = scratch.filePath(QS("t.png"));
        QFile out(svg);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(sketchPicture(*Form8->View, lines, QS("t"), PictureFormat::Svg));
        out.close();
        QProcess rsvg;
        rsvg.start(QS("rsvg-convert"),
                   {QS("-w"), QString::number(png.width()), QS("-h"), QString::number(png.height()),
                    QS("-b"), QS("white"), QS("-o"), drawn, svg});
        QVERIFY(rsvg.waitForFinished(30000));
        QCOMPARE(rsvg.exitCode(), 0);
        QImage rendered(drawn);
        QCOMPARE(rendered.size(), png.size());
        // Compared in blocks of 8 × 8 pixels, by how much ink each holds.
        int differing = 0, blocks = 0;
        for (int by = 0; by + 8 <= png.height(); by += 8) {
            for (int bx = 0; bx + 8 <= png.width(); bx += 8) {
                double a = 0, b = 0;
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        a += 255 - qGray(png.pixel(x, y));
                        b += 255 - qGray(rendered.pixel(x, y));
                    }
                }
                ++blocks;
                differing += std::abs(a - b) > 64 * 60;
            }
        }
        QVERIFY2(differing * 50 < blocks,
                 qPrintable(QStringLiteral("%1 of %2 blocks differ").arg(differing).arg(blocks)));
    }
};

FRAMES_TEST_MAIN(SketchExportTest)
#include "SketchExport_test.moc"
