// The results folder's file calls made by a helper process: each gives what
// the same call on the files gives, errors included.

#include "app/DetachedRecordStorage.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

TEST(DetachedRecordStorage, EachCallAnswersAsTheFilesDo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DetachedRecordStorage files;
    const QString folder = dir.filePath(QStringLiteral("結果"));
    const QString file = QDir(folder).filePath(QStringLiteral("反応時間.csv"));
    const QString lock = QDir(folder).filePath(QStringLiteral(".反応時間.csv.lock"));

    EXPECT_EQ(files.folderState(folder), ENOENT);
    EXPECT_EQ(files.makeFolder(folder), 0);
    EXPECT_EQ(files.folderState(folder), 0);
    EXPECT_EQ(files.createExclusive(lock), 0);
    EXPECT_EQ(files.createExclusive(lock), EEXIST);
    EXPECT_EQ(files.append(file, "ab"), 0);
    EXPECT_EQ(files.append(file, "cde"), 0);
    QByteArray bytes;
    EXPECT_EQ(files.read(file, 1, 3, bytes), 0);
    EXPECT_EQ(bytes, "bcd");
    qint64 size = 0;
    EXPECT_EQ(files.size(file, size), 0);
    EXPECT_EQ(size, 5);
    qint64 modified = 0;
    EXPECT_EQ(files.modifiedTime(file, modified), 0);
    EXPECT_LE(std::abs(modified - QDateTime::currentMSecsSinceEpoch()), 60000);
    EXPECT_EQ(files.replace(file, "new"), 0);
    EXPECT_EQ(files.rename(file, file + QStringLiteral(".old")), 0);
    EXPECT_EQ(files.read(file, 0, 10, bytes), ENOENT);
    EXPECT_EQ(files.read(file + QStringLiteral(".old"), 0, 10, bytes), 0);
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(files.remove(lock), 0);
    EXPECT_EQ(files.remove(lock), ENOENT);
    EXPECT_EQ(files.size(lock, size), ENOENT);
}
