#pragma once
// How far a stage of the day's pass has come over the job list, as its progress bar shows it:
// maximum (jobs), position (row of the job last handled) and the rounded percentage; the run reads
// it to choose its stage. (The phase of the long call under way is Ilerleme's.)
#include <QObject>

class AsamaSayaci : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setMaximum(int maximum);
    void setPosition(int position);

    // position × 100 / maximum, rounded half to even, at most 100; a maximum of 0 counts as 1.
    int percent() const;
    // Every job of the phase handled: the position has reached a maximum above 0. The rounded
    // percentage says 100 one job early once there are 200 jobs or more, so it cannot decide this.
    bool complete() const { return maximum_ > 0 && position_ >= maximum_; }

signals:
    void changed();

private:
    int maximum_ = 0;
    int position_ = 0;
};
