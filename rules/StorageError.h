#pragma once
// What went wrong with a file or folder, as the operating system said it.
// Rules return it; the windows word it for the teacher.

#include <QDir>
#include <QMetaType>
#include <QString>

struct StorageError {
    enum class Step {
        Folder,  // checking or creating the folder
        Lock,    // claiming a file for this copy of the program
        Read,    // reading a file
        Write,   // writing or flushing a file
        Replace, // replacing a file as a whole
        Move,    // moving a file into another folder
    };
    Step step = Step::Write;
    QString path; // the file or folder, as the system names it
    // errno; 0 when the system gave none. A write's EIO where the folder has
    // no room left is ENOSPC (a full disk on NFS through gvfs says EIO).
    int osError = 0;

    static StorageError at(Step step, const QString &path, int osError)
    {
        return {step, QDir::toNativeSeparators(path), osError};
    }
};
Q_DECLARE_METATYPE(StorageError)
