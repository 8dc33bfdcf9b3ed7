// Stores a course of random participants into an archive, as a separate process that a test
// can kill mid-store or run beside another one.
//   archive_helper ARCHIVE NAME COUNT SEED PAUSE_AT
// With PAUSE_AT > 0 it stops once that many participants are written (the transaction still
// open), prints "pausiert" and goes on when a line arrives on its input.

#include "ArchiveFixtures.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace quendral::archive;
    if (argc != 6) {
        std::fprintf(stderr, "usage: archive_helper ARCHIVE NAME COUNT SEED PAUSE_AT\n");
        return 2;
    }
    const Result<ArchiveTarget> target = parseArchiveTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "%s\n", target.error().message.c_str());
        return 1;
    }
    Result<std::unique_ptr<Archive>> archive = Archive::open(*target);
    if (!archive) {
        std::fprintf(stderr, "%s\n", archive.error().message.c_str());
        return 1;
    }
    const std::size_t pauseAt = std::stoul(argv[5]);
    bool paused = false;
    const StoredCourse course
        = test::randomCourse(argv[2], std::stoul(argv[3]), unsigned(std::stoul(argv[4])));
    const Failure failure = (*archive)->store(course, [&](std::size_t done, std::size_t) {
        if (pauseAt > 0 && done >= pauseAt && !paused) {
            paused = true;
            std::cout << "pausiert" << std::endl;
            std::string line;
            std::getline(std::cin, line);
        }
        return true;
    });
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->message.c_str());
        return 1;
    }
    return 0;
}
