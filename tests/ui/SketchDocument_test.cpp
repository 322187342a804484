// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch window's files: opened, saved, recent and dropped, and never lost.
#include "SketchWindowTest.h"

class SketchDocumentTest : public SketchWindowTest {
    Q_OBJECT
private slots:
    void init() { openSketchWindow(); }
    void cleanup() { closeSketchWindow(); }

    // A file saved or opened is first among the recent files, kept in the settings at once and
    // offered in the file menu; a sketch file dropped on the window opens, after asking about
    // unsaved changes.
    void recentFilesAndDroppedFilesOpen()
    {
        drawTriangle();
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("recent.frames"));
        answerNextFileDialog(path);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(SketchDocument::recentFiles().at(0), QFile::encodeName(path).toStdString());
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QS("frames"),
                                 QS("frames"));
        QCOMPARE(settings.value(QS("sketch/recentFiles")).toList().value(0).toByteArray(),
                 QFile::encodeName(path));
        Form8->activateWindow(); // the offscreen platform does not, once the dialog is gone
        waitActive(Form8);
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QAction *recent = fileMenuEntry(QS("پرونده‌های اخیر"));
        emit recent->menu()->aboutToShow();
        QCOMPARE(recent->menu()->actions().value(0)->text(), QS("recent.frames"));
        recent->menu()->actions().value(0)->trigger();
        QCOMPARE(Form8->fileName(), path);
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        // Dropped: an unsaved change is asked about first.
        key(Qt::Key_N, Qt::ControlModifier);
        tool(TForm8::Tool::Joint);
        clickAt({7, 7});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &enter);
        QVERIFY(enter.isAccepted());
        QString asked;
        answerNextBox(QMessageBox::Discard, &asked);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &drop);
        QCOMPARE(asked, QS("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"));
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        // Anything else is not taken.
        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(scratch.filePath(QS("picture.png")))});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, {});
        QApplication::sendEvent(Form8, &refused);
        QVERIFY(!refused.isAccepted());
        // The window's size is kept for the next start once the window goes.
        Form8->resize(Form8->size() + QSize(40, 30));
        const QSize size = Form8->size();
        clickOn(Form8->Button4);
        QCOMPARE(
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QS("frames"), QS("frames"))
                .value(QS("sketch/windowSize"))
                .toSize(),
            size);
    }

    // Unsaved changes are asked about before the file dialog, not after a file was chosen.
    void openAsksAboutUnsavedChangesFirst()
    {
        drawTriangle();
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QS("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
    }

    void savedAndOpenedAgainItIsTheSameSketch()
    {
        drawTriangle();
        QCOMPARE(Form8->windowTitle(),
                 QS("بی‌نام* — رسم و تحلیل سازه")); // not saved
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QS("triangle"));
        answerNextFileDialog(path);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Form8->Undo.isClean());
        QCOMPARE(fileDialogDirection, Qt::RightToLeft); // as the window reads
        QCOMPARE(Form8->fileName(), path + QS(".frames"));
        QCOMPARE(Form8->windowTitle(), QS("triangle.frames — رسم و تحلیل سازه"));
        const Sketch drawn = Form8->sketch();
        QCOMPARE(readSketchFile((path + QS(".frames")).toStdString()), drawn);
        Form8->activateWindow(); // the offscreen platform does not, once the dialog is gone
        waitActive(Form8);
        Form8->MaskEdit8->setFocus();
        key(Qt::Key_N, Qt::ControlModifier); // saved: no question

        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QVERIFY(Form8->open(path + QS(".frames")));
        QCOMPARE(Form8->sketch(), drawn);
    }

    void aNameThatIsNotUtf8OpensAndSavesBackToItself()
    {
        drawTriangle();
        const Sketch drawn = Form8->sketch();
        Form8->Undo.setClean();
        QTemporaryDir scratch;
        const std::string path =
            QFile::encodeName(scratch.path()).toStdString() + "/bad\xff\xfe.frames";
        writeFileWhole(path, writeSketch(Sketch{}));
        QVERIFY(Form8->openLocal(path));
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        drawTriangle();
        key(Qt::Key_S, Qt::ControlModifier); // no dialog: the name is known
        QVERIFY(Form8->Undo.isClean());
        QCOMPARE(readSketchFile(path), drawn);
        // The recent list keeps the name's bytes, and opens it again from the menu.
        QCOMPARE(SketchDocument::recentFiles().at(0), path);
        key(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Form8->MaskEdit1->text(), QS("0"));
        QAction *recent = fileMenuEntry(QS("پرونده‌های اخیر"));
        emit recent->menu()->aboutToShow();
        recent->menu()->actions().value(0)->trigger();
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
        QCOMPARE(Form8->fileName(), QFile::decodeName(path.c_str()));
    }

    // The examples menu offers every example the program carries, each under its Persian
    // name, and each opens.
    void everyBundledExampleIsOffered()
    {
        QAction *examples = fileMenuEntry(QS("نمونه‌ها"));
        QVERIFY(examples && examples->menu());
        QStringList names;
        for (QAction *a : examples->menu()->actions())
            names << a->text();
        QCOMPARE(
            names,
            (QStringList{
                QS("خرپای نمونه پنجره پایداری"), QS("تیر ساده"), QS("قاب سه مفصلی"),
                QS("خرپایی که شمارش آن معین است ولی تا می‌شود"),
                QS("خرپای پرات")}));
        QCOMPARE(names.size(), QDir(QS(":/examples")).entryList(QDir::Files).size());
        examples->menu()->actions().last()->trigger();
        QCOMPARE(Form8->MaskEdit1->text(), QS("8")); // the Pratt truss's joints
        QCOMPARE(Form8->fileName(), QString());      // a starting point, not a file
    }

    // A settings file that is a FIFO, or a link to a device, is moved aside and said so, not
    // read (which would wait for good); a regular one and a missing one are left alone.
    void aSettingsFileThatIsNoFileIsSetAside()
    {
        QTemporaryDir scratch;
        const QString fifo = scratch.filePath(QS("fifo.conf")),
                      device = scratch.filePath(QS("device.conf")),
                      plain = scratch.filePath(QS("plain.conf"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(QS("/dev/zero"), device));
        QFile(plain).open(QIODevice::WriteOnly);
        QCOMPARE(setAsideIfNotAFile(fifo), QS("پروندهٔ تنظیمات برنامه پروندهٔ معمولی نبود و خوانده "
                                              "نشد؛ با نام\n") +
                                               fifo + QS(".not-a-file\nکنار گذاشته شد."));
        QVERIFY(!QFileInfo::exists(fifo));
        QVERIFY(QFileInfo(fifo + QS(".not-a-file")).exists());
        QVERIFY(!setAsideIfNotAFile(device).isEmpty());
        QVERIFY(QFileInfo(device + QS(".not-a-file")).isSymLink());
        QCOMPARE(setAsideIfNotAFile(plain), QString());
        QCOMPARE(setAsideIfNotAFile(scratch.filePath(QS("missing.conf"))), QString());
        QVERIFY(QFileInfo::exists(plain));
    }

    // Saving over a file that another window or program wrote since it was opened here asks
    // first; kept, the file stays as the other wrote it. A link is saved through, to its target.
    void aFileChangedElsewhereIsAskedAboutBeforeItIsSavedOver()
    {
        QTemporaryDir scratch;
        const std::string target = QFile::encodeName(scratch.filePath(QS("target.frames")))
                                       .toStdString(),
                          link =
                              QFile::encodeName(scratch.filePath(QS("link.frames"))).toStdString();
        writeFileWhole(target, writeSketch(Sketch{}));
        QVERIFY(QFile::link(QS("target.frames"), QFile::decodeName(link.c_str())));
        QVERIFY(Form8->openLocal(link));
        Form8->activateWindow(); // the offscreen platform does not, once a menu is gone
        waitActive(Form8);
        drawTriangle();
        const std::string elsewhere = writeSketch(Sketch{}) + "\n";
        {
            std::ofstream other(target, std::ios::trunc);
            other << elsewhere;
        }
        QString asked;
        answerNextBox(QMessageBox::Cancel, &asked);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked, QS("پروندهٔ «link.frames» پس از باز شدن در اینجا بیرون از این "
                           "پنجره تغییر کرده است. تغییرات خود را روی آن ذخیره کنید؟"));
        QVERIFY(!Form8->Undo.isClean());
        QFile kept(QFile::decodeName(target.c_str()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll().toStdString(), elsewhere);
        Form8->activateWindow(); // nor once a box is gone
        waitActive(Form8);
        answerNextBox(QMessageBox::Save, &asked);
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(Form8->Undo.isClean());
        QVERIFY(QFileInfo(QFile::decodeName(link.c_str())).isSymLink());
        QCOMPARE(readSketchFile(target).joints.size(), std::size_t(3));
        Form8->activateWindow();
        waitActive(Form8);
        // Saved here, it is not asked about again.
        tool(TForm8::Tool::Joint);
        clickAt({7, 7});
        asked.clear();
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(asked.isEmpty());
        QCOMPARE(readSketchFile(target).joints.size(), std::size_t(4));
    }

    void aSketchThatCannotBeReadIsSaidSoAndTheDrawingStays()
    {
        drawTriangle();
        Form8->Undo.setClean();
        QTemporaryDir scratch;
        QFile bad(scratch.filePath(QS("bad.frames")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"format": "frames-sketch", "version": 1, "kind": "arch"})");
        bad.close();
        QString told;
        answerNextBox(QMessageBox::Ok, &told);
        QVERIFY(!Form8->open(bad.fileName()));
        QCOMPARE(told, QS("این طرح خوانده نشد:\n") + bad.fileName() +
                           QS("\nنوع سازهٔ «\u2066arch\u2069» شناخته نیست (خرپا یا قاب)."));
        QCOMPARE(Form8->MaskEdit1->text(), QS("3"));
    }

    // Where a file cannot be written, the old one stays, the box says why, and nothing counts
    // as saved. Run with FRAMES_FULL_DISK (tests/full-disk.sh), a full file system is tried too.
    void aFileThatCannotBeWrittenStaysAsItWasAndSaysWhy_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("shortcut"); // Ctrl+S saves the sketch, Ctrl+E exports a picture
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("toldFirst");
        const QString notSaved = QS("طرح ذخیره نشد:\n"), noPicture = QS("تصویر ذخیره نشد:\n");
        for (const bool fullDisk : {false, true}) {
            if (fullDisk && !qEnvironmentVariableIsSet("FRAMES_FULL_DISK"))
                continue;
            const char *where = fullDisk ? "on a full disk" : "into a missing folder";
            QTest::addRow("sketch %s", where)
                << fullDisk << int(Qt::Key_S) << QS(".frames") << notSaved;
            QTest::addRow("PNG %s", where) << fullDisk << int(Qt::Key_E) << QS(".png") << noPicture;
            QTest::addRow("SVG %s", where) << fullDisk << int(Qt::Key_E) << QS(".svg") << noPicture;
        }
        // The print dialog itself refuses a missing folder; a full disk it cannot see.
        if (qEnvironmentVariableIsSet("FRAMES_FULL_DISK"))
            QTest::addRow("print to a file on a full disk")
                << true << int(Qt::Key_P) << QS(".pdf") << QS("چاپ در پرونده ذخیره نشد:\n");
    }

    void aFileThatCannotBeWrittenStaysAsItWasAndSaysWhy()
    {
        QFETCH(bool, fullDisk);
        QFETCH(int, shortcut);
        QFETCH(QString, suffix);
        QFETCH(QString, toldFirst);
        QTemporaryDir scratch;
        const QString folder = fullDisk ? qEnvironmentVariable("FRAMES_FULL_DISK") : scratch.path();
        const QString path = folder + QS("/sketch") + suffix, filler = folder + QS("/filler");
        drawTriangle();
        const QByteArray before = "an earlier file\n";
        if (fullDisk) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(before);
            old.close();
            fill(filler);
        }
        QString told;
        if (shortcut == Qt::Key_P) {
            // The print dialog's file, which it asks to overwrite, then the box that says why.
            QTimer::singleShot(0, this, [&] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->findChild<QLineEdit *>(QS("filename"))->setText(path);
                // Each box as it comes: the question whether to overwrite, where the dialog
                // asks it, is answered yes; the one that says why the page was not kept is read.
                std::function<void()> answer = [&] {
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (!box) {
                        QTimer::singleShot(10, this, answer);
                    } else if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                        QTimer::singleShot(10, this, answer);
                        yes->click();
                    } else {
                        told = box->text();
                        box->button(QMessageBox::Ok)->click();
                    }
                };
                QTimer::singleShot(0, this, answer);
                dialog->accept();
            });
        } else {
            // The folder goes once the name is chosen, before the file is written.
            answerNextFileDialog(path, [&] {
                if (!fullDisk)
                    scratch.remove();
                answerNextBox(QMessageBox::Ok, &told);
            });
        }
        key(Qt::Key(shortcut), Qt::ControlModifier);
        QFile::remove(filler);
        const QString reason =
            fullDisk
                ? QS("جایی روی دیسک نمانده است (\u2066No space left on device\u2069)")
                : QS("چنین پرونده یا پوشه‌ای نیست (\u2066No such file or directory\u2069)");
        QCOMPARE(told, toldFirst + path + u'\n' + reason);
        QVERIFY(!Form8->Undo.isClean());
        QCOMPARE(Form8->fileName(), QString());
        if (fullDisk) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), before);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
            old.remove();
        }
    }
};

FRAMES_TEST_MAIN(SketchDocumentTest)
#include "SketchDocument_test.moc"
