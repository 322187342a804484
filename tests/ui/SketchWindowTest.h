// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the sketch window's tests share: the window opened from the main menu afresh for each
// test, the sketches drawn and opened, and the boxes, forms and file dialogs answered.
// The sketch window: drawing with the tools by real mouse and key input, undo, the panel, the
// kind, files, and handing the counts to the calculators.
#include "Dialogs.h"
#include "Harness.h"
#include "Lattice.h"
#include "SketchDocument.h"
#include "SketchExport.h"
#include "TestSketches.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"
#include "Unit8.h"
#include "answers.h"
#include "sketch_file.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace frames::test {

// A text without its bidirectional isolates (U+2066 … U+2069), which keep each number of a
// Persian line left to right: what a reader sees, the order aside.
inline QString bare(QString text)
{
    for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(isolate));
    return text;
}

// The digits, signs, strokes and Latin letters of a line outside every isolate.
inline QString outsideIslands(const QString &line)
{
    QString found;
    int depth = 0;
    for (const QChar c : line) {
        if (c == QChar(0x2066))
            ++depth;
        else if (c == QChar(0x2069))
            --depth;
        else if (depth == 0 && c.unicode() < 128 &&
                 (c.isLetterOrNumber() || c == u'-' || c == u'/'))
            found += c;
    }
    return found;
}

inline QStringList bare(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << bare(text);
    return out;
}

} // namespace frames::test

using namespace frames;
using namespace frames::test;

class SketchWindowTest : public test::WindowTest {
protected:
    void openSketchWindow()
    {
        startProgram();
        clickOn(Form1->Button8);
        QVERIFY(Form8);
        waitActive(Form8);
    }
    void closeSketchWindow()
    {
        if (Form8)
            Form8->Undo.setClean(); // nothing to ask about at the end
        endProgram();
    }

    const std::vector<Joint> triangle{{0, 0}, {4, 0}, {2, 3}};

    static void tool(TForm8::Tool which) { Form8->action(which)->trigger(); }

    static void clickAt(Joint at)
    {
        QTest::mouseClick(Form8->View->viewport(), Qt::LeftButton, {}, Form8->View->placeOf(at));
    }

    void drawTriangle()
    {
        tool(TForm8::Tool::Joint);
        for (Joint at : triangle)
            clickAt(at);
        tool(TForm8::Tool::Member);
        for (auto [a, b] : {std::pair(0, 1), {1, 2}, {2, 0}}) {
            clickAt(triangle[std::size_t(a)]);
            clickAt(triangle[std::size_t(b)]);
        }
    }

    // j, m, r, n, s, k as the panel shows them.
    static QStringList panel()
    {
        return {Form8->MaskEdit1->text(), Form8->MaskEdit2->text(), Form8->MaskEdit3->text(),
                Form8->MaskEdit5->text(), Form8->MaskEdit6->text(), Form8->MaskEdit7->text()};
    }

    // Writes to path until the file system is full.
    static void fill(const QString &path)
    {
        QFile filler(path);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0)
            ;
    }

    // Presses `button` in the next message box and keeps its text.
    void answerNextBox(QMessageBox::StandardButton button, QString *text)
    {
        QTimer::singleShot(0, this, [button, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            *text = box->text();
            box->button(button)->click();
        });
    }

    // Runs then once up() finds what it waits for (a menu, a form), looking every few
    // milliseconds, in whichever event loop runs.
    template <class Up> void whenShown(Up up, std::function<void()> then)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, up, then] {
            if (!up())
                return;
            timer->stop();
            timer->deleteLater();
            then();
        });
        timer->start(5);
    }

    // Chooses the entry of the next menu to pop up whose text holds `part` (its entries land in
    // menuTexts), and answers the form it opens with texts, calling then before the form is
    // accepted. No entry holds it: the menu is closed.
    void chooseInNextMenu(const QString &part, QStringList texts, std::function<void()> then = {})
    {
        whenShown([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
                  [this, part, texts, then] {
                      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                      menuTexts.clear();
                      QAction *wanted = nullptr;
                      for (QAction *a : menu->actions()) {
                          menuTexts << bare(a->text());
                          if (bare(a->text()).contains(part))
                              wanted = a;
                      }
                      if (!wanted) {
                          menu->close();
                          return;
                      }
                      whenShown(
                          [] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); },
                          [this, texts, then] { answerNextTexts(texts, 0, then); });
                      menu->setActiveAction(wanted);
                      QTest::keyClick(menu, Qt::Key_Return);
                  });
    }
    QStringList menuTexts; // the entries of the last menu chosen in

    Qt::LayoutDirection fileDialogDirection = Qt::LayoutDirectionAuto; // of the last one answered
    bool formFitsTitle = false; // the last form answered is as wide as its title
    Qt::LayoutDirection formDirection = Qt::LayoutDirectionAuto;
    QStringList formTexts; // the last form's fields as it opened
    int formChoice = -1;   // the last form's choice as it opened

    // Opens the sketch as a file of its own, as a student would.
    static bool openSketch(const Sketch &sketch)
    {
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.filePath(QS("sketch.frames"))).toStdString();
        writeFileWhole(path, writeSketch(sketch));
        return Form8->openLocal(path);
    }

    // An entry of the file menu by its text.
    // Each word of a PDF as a reader extracts it, with its height in points.
    static QList<std::pair<double, QString>> pdfWords(const QString &path)
    {
        QProcess words;
        words.start(QS("pdftotext"), {QS("-bbox"), path, QS("-")});
        words.waitForFinished();
        const QRegularExpression word(
            QS(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<)re"));
        QList<std::pair<double, QString>> out;
        for (const QRegularExpressionMatch &m :
             word.globalMatch(QString::fromUtf8(words.readAllStandardOutput())))
            out.append({m.captured(2).toDouble() - m.captured(1).toDouble(), m.captured(3)});
        return out;
    }

    static QAction *fileMenuEntry(const QString &name)
    {
        for (QToolButton *button : Form8->Menus.toolBar->findChildren<QToolButton *>()) {
            if (!button->menu())
                continue;
            for (QAction *a : button->menu()->actions()) {
                if (a->text() == name)
                    return a;
            }
        }
        qFatal("no file menu entry %s", qPrintable(name));
    }

    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    static QAction *templateAction(const QString &name)
    {
        for (QAction *t : fileMenuEntry(QS("الگوها"))->menu()->actions()) {
            if (t->text() == name)
                return t;
        }
        qFatal("no template %s", qPrintable(name));
    }

    // Types the texts into the next form's fields in order, picks the choice, accepts it; then
    // calls then, before the form's answer is acted on.
    void answerNextTexts(QStringList texts, int choice, std::function<void()> then = {})
    {
        QTimer::singleShot(0, this, [this, texts, choice, then] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!form)
                return;
            formDirection = form->layoutDirection();
            formFitsTitle =
                form->width() >= QFontMetrics(form->font()).horizontalAdvance(form->windowTitle());
            const QList<QLineEdit *> fields = form->findChildren<QLineEdit *>();
            formTexts.clear();
            for (QLineEdit *field : fields)
                formTexts << field->text();
            for (qsizetype i = 0; i < texts.size() && i < fields.size(); ++i)
                fields[i]->setText(texts[i]);
            if (auto *words = form->findChild<QComboBox *>()) {
                formChoice = words->currentIndex();
                words->setCurrentIndex(choice);
            }
            if (then)
                then();
            form->accept();
        });
    }

    // Fills the next form's fields by their names, picks the choice, and accepts it.
    void answerNextForm(QList<std::pair<QString, int>> values, int choice)
    {
        QTimer::singleShot(0, this, [this, values, choice] {
            auto *form = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!form)
                return;
            formDirection = form->layoutDirection();
            for (const auto &[name, value] : values) {
                for (QSpinBox *box : form->findChildren<QSpinBox *>()) {
                    if (box->accessibleName() == name)
                        box->setValue(value);
                }
            }
            if (auto *words = form->findChild<QComboBox *>())
                words->setCurrentIndex(choice);
            form->accept();
        });
    }

    // Chooses `path` in the next file dialog, or cancels it for an empty path; then calls then.
    void answerNextFileDialog(const QString &path, std::function<void()> then = {})
    {
        QTimer::singleShot(0, this, [this, path, then] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            fileDialogDirection = dialog->layoutDirection();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setOption(QFileDialog::DontConfirmOverwrite); // the replacing is chosen
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            if (then)
                then();
        });
    }
};
