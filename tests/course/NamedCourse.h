#pragma once

// A small course whose participants test the names, their German order, "Gesamt %" and the
// threshold's edges: a folder per participant ("Müller/Quendral.dat"), underscores, an
// umlaut that sorts as its vowel, numbers in names, a participant on the threshold, one
// just under it and one who worked no block. Each answer file was written on a day of its
// own in May 2024, the first on the 2nd. And the course window over it.

#include "CourseTestSupport.h"
#include "CourseWindow.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace quendral::test {

struct NamedParticipant {
    const char* file;  // in the course folder
    const char* name;  // as every table names the participant
    const char* overall;  // "Gesamt %"
    const char* belowSixty;  // "Unter Schwelle" at 60 %
    const char* belowEightyFive;  // at 85 %
};

// In the course's order: by name, in German collation.
inline constexpr std::array<NamedParticipant, 7> kNamedCourse{{
    {"leer.dat", "leer", "", "", ""},
    {"Müller/Quendral.dat", "Müller", "80,0", "", "Gesamt, Über- und Einblick"},
    {"Özdemir_Ali.dat", "Özdemir Ali", "63,3", "Über- und Einblick", "Gesamt, Über- und Einblick"},
    {"Schäfer_Anna.dat", "Schäfer Anna", "100,0", "", ""},
    {"Schwarz_Jonas.dat", "Schwarz Jonas", "50,0", "Gesamt, Abschluss", "Gesamt, Abschluss"},
    {"Teilnehmer 2.dat", "Teilnehmer 2", "60,0", "", "Gesamt, Über- und Einblick"},
    {"Teilnehmer 10.dat", "Teilnehmer 10", "57,5", "Gesamt, Über- und Einblick",
        "Gesamt, Über- und Einblick"},
}};

// The course window over the course, as a first run sees it: the settings cleared, the
// course written into a folder of its own, the window shown.
struct NamedCourseWindow {
    std::unique_ptr<TestCourse> course;
    std::unique_ptr<kurs::CourseWindow> window;

    // False when the window does not become active.
    bool start();
    void stop();
    // Opens the course's folder; false unless it shows `extra` participants more than
    // kNamedCourse in time.
    bool open(int extra = 0) const;
    // The window's child `name`; the test ends when there is none.
    template <class T> T* child(const char* name) const
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
};

// Writes the course into `course`'s folder.
void writeNamedCourse(const TestCourse& course);
// The day participant `index` (of kNamedCourse) wrote the answer file.
QDate namedAnswerDay(std::size_t index);
// The names of kNamedCourse at `indexes`, in that order.
QStringList namedParticipants(std::initializer_list<std::size_t> indexes);

}  // namespace quendral::test
