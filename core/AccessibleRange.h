#pragma once

#include <QObject>
#include <QString>

// A value that a panel control stands for and that a screen reader may read and set: the position
// slider's frame, the volume knob's percent. The control's widget is a picture; the object behind
// it, a child of that widget, gives the value.
class AccessibleRange
{
public:
    virtual ~AccessibleRange() = default;

    virtual QString RangeName() const = 0;
    virtual int RangeValue() const = 0;
    virtual int RangeLeast() const = 0;
    virtual int RangeGreatest() const = 0;
    // The value as the user reads it: a time, a percent.
    virtual QString RangeText() const = 0;
    // Goes there as the user's own hand would have put the knob.
    virtual void SetRangeValue(int value) = 0;
};

#define AccessibleRange_iid "org.zarvio.AccessibleRange"
Q_DECLARE_INTERFACE(AccessibleRange, AccessibleRange_iid)
