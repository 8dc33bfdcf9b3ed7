#pragma once

// Under the table of "Fragen", for the option chosen there: the trace of its question's four
// options across the score groups (the chosen one thick, the key's expectation as a solid or
// dashed line), how to read it and why the option has its notes; when the archive holds
// other courses, also the option's Übereinstimmung and Trennschärfe course by course with
// their pooled values. Nothing chosen: a hint. The charts are drawn only when the option,
// the course or the archive changes, once per turn of the event loop and only while shown,
// so that a live update of the table costs no chart; the two chart views stay, their charts
// are replaced.

#include "CourseSnapshot.h"

#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QChartView;
class QLabel;

namespace quendral::kurs {

struct ArchiveContext;

class OptionDetails : public QWidget {
    Q_OBJECT
public:
    explicit OptionDetails(QWidget* parent = nullptr);

    void showSnapshot(std::shared_ptr<const CourseSnapshot> snapshot);
    // The archive whose courses the option is followed through; none: no such chart.
    // `folderCourse` is the name the folder's course has, or would have, there.
    void setArchive(std::shared_ptr<const ArchiveContext> context, std::string folderCourse);
    // The option at this record offset; none: the hint.
    void showOption(std::optional<std::size_t> offset);

    QChartView* trace() const { return trace_; }
    QChartView* history() const { return history_; }
    QLabel* text() const { return text_; }
    // How many times the details were drawn anew (charts or the hint): once per change of
    // what is shown, never for a change that shows nothing new.
    int drawings() const { return drawings_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void askToDraw();
    void draw();
    void drawTrace(std::size_t offset);
    void drawHistory(std::size_t offset);
    QString describe(std::size_t offset) const;

    std::shared_ptr<const CourseSnapshot> snapshot_;
    std::shared_ptr<const ArchiveContext> archive_;
    std::string folderCourse_;
    std::optional<std::size_t> offset_;

    // What the views show now, so that nothing is drawn twice: the option, and the course
    // and archive by a count of their changes.
    struct Drawn {
        unsigned changes = 0;
        std::optional<std::size_t> offset;
        bool operator==(const Drawn&) const = default;
    };
    unsigned changes_ = 0;
    std::optional<Drawn> drawn_;

    QChartView* trace_;
    QChartView* history_;
    QLabel* text_;
    QTimer pending_;
    int drawings_ = 0;
};

}  // namespace quendral::kurs
