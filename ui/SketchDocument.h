// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sketch.h"
#include "sketch_file.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <optional>
#include <string>
#include <vector>

class QSettings;
class QWidget;

class QMimeData;

namespace frames {

// The user's settings of the program: frames/frames.conf in the XDG config folder.
QSettings userSettings();
// Moves the file at path aside (to path.not-a-file) where it is there but no regular file (a
// FIFO or a device, or a link to one), which reading would wait on; returns what to tell the
// user, or nothing where nothing was amiss.
QString setAsideIfNotAFile(const QString &path);

// The sketch being edited: its undo stack, the file it came from and whether it is saved, and
// the file commands with their dialogs, shown over the window that owns it. changed() follows
// every change of the sketch: an edit, its undo and redo, a sketch opened or begun.
class SketchDocument : public QObject {
    Q_OBJECT
public:
    explicit SketchDocument(QWidget *window);

    const Sketch &sketch() const { return sketch_; }
    QString fileName() const; // empty for a new sketch or an example
    QUndoStack Undo;

    // One undoable edit, named for the undo command.
    void record(const QString &what, Sketch after);

    // Each asks about unsaved changes first; false where nothing was done.
    bool open(const std::string &path); // the file system's bytes, or an example's resource
    bool openChosen();                  // from a file dialog
    bool begin();                       // a new, empty sketch of the same kind
    bool save();                        // to its file, or as a new one
    bool saveAs();
    // Whether the work may be let go: saved, or the user says so.
    bool keepOrSaveChanges();

    // The sketch files opened or saved last, newest first, as the file system's bytes name
    // them; kept in the user's settings as soon as they change.
    static std::vector<std::string> recentFiles();
    // The sketch file dragged from a file manager, as the file system's bytes name it; none
    // where what is dragged is not one sketch file.
    static std::optional<std::string> droppedFile(const QMimeData *data);

signals:
    void changed();
    void saved();    // under its name, which may be new
    void replaced(); // a sketch opened or begun, not an edit of the one before

private:
    class Command;
    void replace(Sketch sketch, std::string path);
    bool read(const std::string &path); // and replace the sketch, or say why it cannot
    bool saveTo(const std::string &path);
    static void remember(const std::string &path);

    QWidget *window_;
    Sketch sketch_;
    std::string path_; // the file's name as the file system has it, bytes that need not be UTF-8
    std::optional<FileStamp> stamp_; // the file as it was read or saved here
};

} // namespace frames
