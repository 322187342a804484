// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchDocument.h"

#include "Dialogs.h"
#include "SketchReasons.h"
#include "sketch_file.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoCommand>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace frames {
namespace {

const QString fileTypes = QStringLiteral("طرح سازه (*.frames)");
const QString recentKey = QStringLiteral("sketch/recentFiles");
constexpr std::size_t recentKept = 8;

} // namespace

QString setAsideIfNotAFile(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    const QString aside = path + QStringLiteral(".not-a-file");
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return QStringLiteral("پروندهٔ تنظیمات برنامه پروندهٔ معمولی نیست و "
                              "خوانده نمی‌شود:\n%1")
            .arg(path);
    return QStringLiteral("پروندهٔ تنظیمات برنامه پروندهٔ معمولی نبود و "
                          "خوانده نشد؛ با نام\n%1\nکنار گذاشته شد.")
        .arg(aside);
}

QSettings userSettings()
{
    // Reading a FIFO or a device as the settings would wait for good: such a file is set aside,
    // once, and said so; the settings start afresh.
    static const bool unreadable = [] {
        const QString path =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/frames/frames.conf");
        const QString told = setAsideIfNotAFile(path);
        if (!told.isEmpty())
            tell(nullptr, told);
        return QFileInfo(path).exists() && !QFileInfo(path).isFile();
    }();
    if (unreadable) // it could not be moved: the settings live in memory alone
        return QSettings(QStringLiteral("/dev/null/frames.conf"), QSettings::IniFormat);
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
    stamp_.reset();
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
    FileStamp stamp;
    try {
        if (example) {
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                throw SketchError({Reason::System, {}, {file.errorString().toStdString()}});
            opened = readSketch(file.readAll().toStdString());
        } else {
            opened = readSketchFile(path, &stamp);
        }
    } catch (const SketchError &error) {
        tell(window_, QStringLiteral("این طرح خوانده نشد:\n") + QFile::decodeName(path.c_str()) +
                          u'\n' + inPersian(error.refusal));
        return false;
    }
    // A file of the program's own examples is a starting point, not a file to save over.
    replace(std::move(opened), example ? std::string() : path);
    if (!example) {
        stamp_ = stamp;
        remember(path);
    }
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
    // Another window or program may have written the file since it was read or saved here.
    const std::optional<FileStamp> now = stampOf(path);
    if (path == path_ && stamp_ && now && now != stamp_ &&
        ask(window_,
            QStringLiteral("پروندهٔ «%1» پس از باز شدن در اینجا بیرون از این پنجره "
                           "تغییر کرده است. تغییرات خود را روی آن ذخیره کنید؟")
                .arg(QFileInfo(QFile::decodeName(path.c_str())).fileName()),
            QMessageBox::Save | QMessageBox::Cancel) != QMessageBox::Save)
        return false;
    try {
        writeFileWhole(path, writeSketch(sketch_));
    } catch (const SketchError &error) {
        tell(window_, QStringLiteral("طرح ذخیره نشد:\n") + QFile::decodeName(path.c_str()) + u'\n' +
                          inPersian(error.refusal));
        return false;
    }
    path_ = path;
    stamp_ = stampOf(path);
    Undo.setClean();
    remember(path);
    emit saved();
    return true;
}

std::vector<std::string> SketchDocument::recentFiles()
{
    // Kept as the file system's bytes, which need not be UTF-8 (an older list's names are
    // texts, their bytes UTF-8).
    std::vector<std::string> recent;
    for (const QVariant &name : userSettings().value(recentKey).toList())
        recent.push_back(name.toByteArray().toStdString());
    return recent;
}

void SketchDocument::remember(const std::string &path)
{
    std::error_code error;
    const std::string name = std::filesystem::absolute(path, error).lexically_normal().string();
    std::vector<std::string> recent = recentFiles();
    std::erase(recent, name);
    recent.insert(recent.begin(), name);
    if (recent.size() > recentKept)
        recent.resize(recentKept);
    QVariantList kept;
    for (const std::string &bytes : recent)
        kept.push_back(QByteArray::fromStdString(bytes));
    QSettings settings = userSettings();
    settings.setValue(recentKey, kept);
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

std::optional<std::string> SketchDocument::droppedFile(const QMimeData *data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    const QString path = data->urls().front().toLocalFile();
    if (!path.endsWith(QStringLiteral(".frames"), Qt::CaseInsensitive))
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

} // namespace frames
