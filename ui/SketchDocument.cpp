// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchDocument.h"

#include "Dialogs.h"
#include "SketchReasons.h"
#include "sketch_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUndoCommand>

#include <algorithm>

namespace frames {
namespace {

const QString fileTypes = QStringLiteral("طرح سازه (*.frames)");
const QString recentKey = QStringLiteral("sketch/recentFiles");
constexpr int recentKept = 8;

} // namespace

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("frames"),
                     QStringLiteral("frames"));
}

// One edit: it holds the one sketch that is not drawn, the one before it (once done) or after
// it (once undone), and swaps it with the document's.
class SketchDocument::Command : public QUndoCommand {
public:
    Command(SketchDocument *document, const QString &what, Sketch after)
        : QUndoCommand(what), document_(document), other_(std::move(after))
    {
    }
    void undo() override { swap(); }
    void redo() override { swap(); }

private:
    void swap()
    {
        std::swap(document_->sketch_, other_);
        emit document_->changed();
    }
    SketchDocument *document_;
    Sketch other_;
};

SketchDocument::SketchDocument(QWidget *window) : window_(window) {}

QString SketchDocument::fileName() const
{
    return QFile::decodeName(path_.c_str());
}

void SketchDocument::record(const QString &what, Sketch after)
{
    if (after == sketch_)
        return;
    Undo.push(new Command(this, what, std::move(after)));
}

void SketchDocument::replace(Sketch sketch, std::string path)
{
    // A fresh start: undo keeps a few hundred megabytes of sketches at most, their loads and
    // stiffness counted too, however few steps that leaves.
    Undo.clear();
    Undo.setUndoLimit(
        int(std::clamp<std::size_t>((std::size_t(256) << 20) / footprintOf(sketch), 1, 10'000)));
    sketch_ = std::move(sketch);
    path_ = std::move(path);
    emit changed();
    emit replaced();
}

bool SketchDocument::open(const std::string &path)
{
    return keepOrSaveChanges() && read(path);
}

bool SketchDocument::read(const std::string &path)
{
    // The program's own examples are resources; every other file is read by its bytes' name.
    const bool example = path.starts_with(':');
    Sketch opened;
    try {
        if (example) {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                throw SketchError({Reason::System, {}, {file.errorString().toStdString()}});
            opened = readSketch(file.readAll().toStdString());
        } else {
            opened = readSketchFile(path);
        }
    } catch (const SketchError &error) {
        tell(window_, QStringLiteral("این طرح خوانده نشد:\n") + QFile::decodeName(path.c_str()) +
                          u'\n' + inPersian(error.refusal));
        return false;
    }
    // A file of the program's own examples is a starting point, not a file to save over.
    replace(std::move(opened), example ? std::string() : path);
    if (!example)
        remember(path);
    return true;
}

bool SketchDocument::openChosen()
{
    // Asked before the dialog, so that the file chosen is not chosen in vain.
    if (!keepOrSaveChanges())
        return false;
    const QString path =
        chooseFile(window_, FileUse::Open, QStringLiteral("باز کردن طرح"), fileName(), fileTypes);
    return !path.isEmpty() && read(QFile::encodeName(path).toStdString());
}

bool SketchDocument::begin()
{
    if (!keepOrSaveChanges())
        return false;
    // The new sketch is of the kind the window shows, as the kind box was left.
    Sketch blank;
    blank.kind = sketch_.kind;
    replace(blank, {});
    return true;
}

bool SketchDocument::save()
{
    return path_.empty() ? saveAs() : saveTo(path_);
}

bool SketchDocument::saveAs()
{
    QString path =
        chooseFile(window_, FileUse::Save, QStringLiteral("ذخیره طرح"), fileName(), fileTypes);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".frames");
    return saveTo(QFile::encodeName(path).toStdString());
}

bool SketchDocument::saveTo(const std::string &path)
{
    try {
        writeFileWhole(path, writeSketch(sketch_));
    } catch (const SketchError &error) {
        tell(window_, QStringLiteral("طرح ذخیره نشد:\n") + QFile::decodeName(path.c_str()) + u'\n' +
                          inPersian(error.refusal));
        return false;
    }
    path_ = path;
    Undo.setClean();
    remember(path);
    emit saved();
    return true;
}

QStringList SketchDocument::recentFiles()
{
    return userSettings().value(recentKey).toStringList();
}

void SketchDocument::remember(const std::string &path)
{
    const QString name = QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath();
    QStringList recent = recentFiles();
    recent.removeAll(name);
    recent.prepend(name);
    while (recent.size() > recentKept)
        recent.removeLast();
    QSettings settings = userSettings();
    settings.setValue(recentKey, recent);
    settings.sync(); // now, so that an abnormal end loses nothing
}

bool SketchDocument::keepOrSaveChanges()
{
    if (Undo.isClean())
        return true;
    switch (ask(window_, QStringLiteral("تغییرات این طرح ذخیره نشده است. ذخیره شود؟"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

} // namespace frames
