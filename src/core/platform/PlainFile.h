#pragma once

#include <QString>

#include <memory>

class QFile;

// Opening a file for reading only when it is a plain file, and never in a
// way that can wait. What is at the name is looked at first, then opened
// within its folder's descriptor without blocking (a FIFO put there meanwhile
// opens at once instead of waiting for a writer) and looked at again through
// what was opened, before a byte is read: a FIFO, a socket, a device or a
// folder is refused with a message. Every read of a file in a folder that
// others may write in (a web site folder, the FTP upload's work folder) goes
// through here.
namespace PlainFile {

// What a link at the name does.
enum class Links {
    Refuse, // a link is no plain file of the folder: refused
    Follow, // the file the link names is read, if it is a plain file
};

struct Opened {
    std::unique_ptr<QFile> file; // open for reading; none when refused
    bool missing = false;        // nothing is at the name
    QString problem;             // why it was not opened, in words; empty when it was
    bool ok() const { return file != nullptr; }
};

// The words of a refusal of what is at a name that is no plain file.
QString notPlainReason();

Opened open(const QString &path, Links links = Links::Refuse);

} // namespace PlainFile
