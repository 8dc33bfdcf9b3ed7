#include "NamedCourse.h"

#include "AbilityCourse.h"
#include "Blocks.h"
#include "CourseWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace quendral::test {

namespace {

// Per participant of kNamedCourse: the worked blocks and how many of their options agree
// with the key (block 1 has 40 options, block 5 has 20).
const std::array<std::vector<std::pair<int, int>>, kNamedCourse.size()> kAgreeing{{
    {}, {{1, 32}},  // 80 %
    {{1, 20}, {5, 18}},  // 50 % and 90 %: 38 of 60
    {{1, 40}}, {{5, 10}}, {{1, 24}},  // 60 %: on the threshold, not under it
    {{1, 23}},  // 57,5 %, the block shown as 57 %
}};

AnswerRecord recordOf(const std::vector<std::pair<int, int>>& agreeing)
{
    AnswerRecord record;
    for (const auto& [block, count] : agreeing) {
        const auto options = std::size_t(blockInfo(block).options());
        model::setAgreement(record, block,
            std::string(std::size_t(count), '1') + std::string(options - std::size_t(count), '0'));
    }
    return record;
}

}  // namespace

QDate namedAnswerDay(std::size_t index)
{
    return QDate(2024, 5, 2 + int(index));
}

void writeNamedCourse(const TestCourse& course)
{
    for (std::size_t i = 0; i < kNamedCourse.size(); ++i) {
        const QString name = QString::fromUtf8(kNamedCourse[i].file);
        const QString folder = QFileInfo(course.file(name)).absolutePath();
        if (!QDir().mkpath(folder))
            qFatal("cannot make %s", qPrintable(folder));
        const QString path = course.write(name, recordOf(kAgreeing[i]));
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(
                QDateTime(namedAnswerDay(i), QTime(12, 0)), QFileDevice::FileModificationTime))
            qFatal("cannot date %s", qPrintable(path));
    }
}

bool NamedCourseWindow::start()
{
    QSettings(QStringLiteral("Quendral"), QStringLiteral("quendral-kurs")).clear();
    course = std::make_unique<TestCourse>();
    writeNamedCourse(*course);
    window = std::make_unique<kurs::CourseWindow>();
    window->show();
    return QTest::qWaitForWindowActive(window.get());
}

void NamedCourseWindow::stop()
{
    window.reset();
    course.reset();
}

bool NamedCourseWindow::open(int extra) const
{
    window->openFolder(course->path());
    return waitForCourse(*window, course->path(), int(kNamedCourse.size()) + extra);
}

QStringList namedParticipants(std::initializer_list<std::size_t> indexes)
{
    QStringList names;
    for (const std::size_t index : indexes)
        names << QString::fromUtf8(kNamedCourse[index].name);
    return names;
}

}  // namespace quendral::test
