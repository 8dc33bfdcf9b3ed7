#include "FolderWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quendral::kurs {

namespace {

// Everything that changes what a scan would find: entries coming and going, files written
// or closed after writing, their permissions and times.
constexpr std::uint32_t kEntryEvents
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
// The watched folder itself going away.
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) { }

FolderWatch::~FolderWatch()
{
    stop();
}

bool FolderWatch::watch(const std::string& folder, int& error)
{
    stop();
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = errno;
        return false;
    }
    folder_ = folder;
    addWatch(folder_, true, &error);
    if (folderWatch_ < 0) {
        stop();
        return false;
    }
    watchSubfolders();
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
    return true;
}

void FolderWatch::stop()
{
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    folderWatch_ = -1;
    watches_.clear();
}

void FolderWatch::addWatch(const std::string& path, bool folderItself, int* error)
{
    const std::uint32_t mask = kEntryEvents | IN_ONLYDIR | (folderItself ? kSelfEvents : 0u);
    const int wd = ::inotify_add_watch(fd_, path.c_str(), mask);
    if (wd < 0) {
        if (error)
            *error = errno;
        return;
    }
    watches_[wd] = path;
    if (folderItself)
        folderWatch_ = wd;
}

// A subfolder that cannot be watched (no watch left) is still read by each scan the
// folder's own watch brings about; only its files' changes go unseen until then.
void FolderWatch::watchSubfolders()
{
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return;
    const std::string prefix = folder_.ends_with('/') ? folder_ : folder_ + '/';
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = prefix + entry->d_name;
        struct stat info { };
        if (entry->d_type == DT_DIR
            || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
                && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            addWatch(path, false, nullptr);
    }
    ::closedir(dir);
}

void FolderWatch::readEvents()
{
    alignas(inotify_event) char buffer[16 * 1024];
    bool anything = false;
    bool folderGone = false;
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            anything = true;
            // Too many changes at once: the kernel dropped some, a scan finds them all.
            if (event->mask & IN_Q_OVERFLOW)
                continue;
            if (event->wd == folderWatch_ && (event->mask & (kSelfEvents | IN_IGNORED)))
                folderGone = true;
            else if (event->mask & IN_IGNORED)
                watches_.erase(event->wd);
            else if (event->wd == folderWatch_ && (event->mask & IN_ISDIR)
                && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0)
                // Watched before the folder is scanned again, so that what is written into
                // a new participant's folder from now on is seen.
                addWatch(folder_ + '/' + event->name, false, nullptr);
        }
    }
    if (folderGone) {
        stop();
        emit gone();
        return;
    }
    if (anything)
        emit changed();
}

}  // namespace quendral::kurs
