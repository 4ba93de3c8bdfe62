#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers the modal windows a test opens, in order: each answer waits until the active
// modal window has the expected object name, then acts on it. What is left unanswered
// when the test looks tells it a window never came.
class ModalAnswers
{
public:
    using Answer = std::function<void(QWidget *window)>;

    ModalAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void add(const QString &objectName, Answer answer)
    {
        m_pending.push_back({objectName, std::move(answer)});
    }

    bool allAnswered() const { return m_pending.empty(); }

private:
    struct Entry
    {
        QString objectName;
        Answer answer;
    };

    void poll()
    {
        if (m_pending.empty())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != m_pending.front().objectName)
            return;
        // Acted on from a timer of its own, so that a window the answer opens gets its
        // answer from this one while the action waits.
        QTimer::singleShot(0, modal, [modal, answer = std::move(m_pending.front().answer)] {
            answer(modal);
        });
        m_pending.pop_front();
    }

    QTimer m_timer;
    std::deque<Entry> m_pending;
};
