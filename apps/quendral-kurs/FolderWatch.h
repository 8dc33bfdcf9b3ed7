#pragma once

// Watches a course folder and its direct subfolders (a folder per participant) through the
// kernel's inotify: one watch per folder tells of every entry created, removed, renamed,
// written or changed in its permissions. Qt's own watch of a folder leaves out writes into
// the files in it (a file rewritten in place), and one watch per file runs out of watches
// with large courses and misses files whose names are not UTF-8; hence this one.
//
// It says when the folder itself is removed or renamed (its name then leads nowhere), and
// when the kernel gives no watch at all (no inotify instance or watch left), so that the
// caller can look by itself instead.

#include <QObject>

#include <map>
#include <string>

class QSocketNotifier;

namespace quendral::kurs {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches `folder` (its path as bytes) and its subfolders; false with the error number in
    // `error` when the kernel gives no watch for the folder itself.
    bool watch(const std::string& folder, int& error);
    void stop();
    bool watching() const { return fd_ >= 0; }

signals:
    // Something in the folder or one of its subfolders changed.
    void changed();
    // The folder was removed or renamed: its name leads to it no more. Nothing is watched.
    void gone();

private:
    void readEvents();
    void watchSubfolders();
    void addWatch(const std::string& path, bool folderItself, int* error);

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::string folder_;
    int folderWatch_ = -1;
    std::map<int, std::string> watches_;  // watch descriptor, its folder
};

}  // namespace quendral::kurs
