#pragma once

// An option across the archived courses: its Übereinstimmung and Trennschärfe course by
// course in the order the courses were held, and the same figures over all of them pooled,
// which with hundreds of participants are far less uncertain than one course's.

#include "Archive.h"

#include <QDateTime>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quendral::archive {

struct OptionPoint {
    std::string course;
    QDateTime date;  // when the course was held: its newest answer file, else when stored
    std::uint32_t worked = 0;  // participants who worked the option's block
    std::optional<double> facility;  // "Übereinstimmung %"
    std::optional<double> discrimination;  // "Trennschärfe"
};

struct OptionSeries {
    std::vector<OptionPoint> courses;  // the oldest first
    std::uint32_t pooledWorked = 0;
    std::optional<double> pooledFacility;
    std::optional<double> pooledDiscrimination;
};

class OptionHistory {
public:
    // Computes every course's statistics and the pool's once; `series` then only looks up.
    explicit OptionHistory(const std::vector<ArchivedCourse>& courses);

    // The option at answer record offset `offset`.
    OptionSeries series(std::size_t offset) const;

private:
    struct Figures {
        std::uint32_t worked = 0;
        std::optional<double> facility;
        std::optional<double> discrimination;
    };
    struct CourseFigures {
        std::string name;
        QDateTime date;
        std::array<Figures, kOptionCount> options;
    };
    std::vector<CourseFigures> courses_;  // the oldest first
    std::array<Figures, kOptionCount> pooled_;
};

}  // namespace quendral::archive
