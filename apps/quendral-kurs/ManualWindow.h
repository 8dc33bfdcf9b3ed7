#pragma once

// The window's German manual ("Handbuch", F1): the tabs, the figures and their guide values,
// the notes and what to do about each, saving and printing. Shown beside the course window,
// which stays usable; the text comes with the program.

#include <QWidget>

class QTextBrowser;

namespace quendral::kurs {

class ManualWindow : public QWidget {
    Q_OBJECT
public:
    explicit ManualWindow(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace quendral::kurs
