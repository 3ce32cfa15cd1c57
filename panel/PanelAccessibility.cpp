/*
 * Builds the accessibility interfaces that Qt hands to screen readers for the panel's widgets.
 * Once the factory is installed, Qt calls it with an object, and the first matching test on that
 * object picks the interface. The interfaces store no text or values: they read the widget, slider
 * or caption at each request, so answers follow the panel's present state. Qt keeps and later
 * deletes the interface it gets, so a slider child or a caption's buddy must be in place before
 * the first query for that widget.
 */
#include "panel/PanelAccessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "core/AccessibleRange.h"
#include "panel/ControlPanel.h"
#include "panel/PicShow.h"

namespace {

// A picture control that the keyboard reaches is a button; the others (the outro, the backdrop
// after the intro) are pictures.
class AccessiblePictureButton : public QAccessibleWidget
{
public:
    explicit AccessiblePictureButton(TPicShow* control)
        : QAccessibleWidget(control, IsButton(control) ? QAccessible::PushButton : QAccessible::Graphic)
    {}

    // Worked out again at each call, because the role given to the constructor would go stale if
    // the focus policy changed later.
    QAccessible::Role role() const override
    {
        return IsButton(Control()) ? QAccessible::PushButton : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (IsButton(Control()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // A hidden button is not pressed; that request goes to the base class with the other
        // actions, such as setting the focus.
        if (action == pressAction() && IsButton(Control()) && Control()->isVisible())
            Control()->Press();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // Tests the Tab bit alone: StrongFocus (11) contains it and makes a button, ClickFocus (2)
    // does not and leaves a picture.
    static bool IsButton(const TPicShow* control) { return (control->focusPolicy() & Qt::TabFocus) != 0; }
    TPicShow* Control() const { return static_cast<TPicShow*>(widget()); }
};

// A knob with the value behind it.
class AccessibleKnob : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    AccessibleKnob(QWidget* knob, AccessibleRange& range)
        : QAccessibleWidget(knob, QAccessible::Slider), range_(range)
    {}

    // Qt reaches the value methods only through this call. The cast matters: the value interface
    // is the second base, at another address than the object's start, and void* would lose that
    // difference.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return range_.RangeName();
        if (kind == QAccessible::Value)
            return range_.RangeText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return range_.RangeValue(); }
    void setCurrentValue(const QVariant& value) override { range_.SetRangeValue(value.toInt()); }
    QVariant maximumValue() const override { return range_.RangeGreatest(); }
    QVariant minimumValue() const override { return range_.RangeLeast(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    // Not owned: the slider is a child of the knob's widget, which deletes it.
    AccessibleRange& range_;
};

// A value row of the information area, read together with its caption.
class AccessibleInformationRow : public QAccessibleWidget
{
public:
    AccessibleInformationRow(QLabel* value, const QLabel& caption)
        : QAccessibleWidget(value, QAccessible::StaticText), caption_(caption)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return caption_.text() + QStringLiteral(": ") + static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

private:
    const QLabel& caption_;
};

// Finds the label whose buddy is this value. Only siblings are searched, and the first match in
// child order wins.
const QLabel* CaptionOf(const QLabel& value)
{
    const QWidget* parent = value.parentWidget();
    if (parent == nullptr)
        return nullptr;
    for (const QObject* sibling : parent->children()) {
        const auto* caption = qobject_cast<const QLabel*>(sibling);
        if (caption != nullptr && caption->buddy() == &value)
            return caption;
    }
    return nullptr;
}

} // namespace

QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* control = qobject_cast<TPicShow*>(object))
        return new AccessiblePictureButton(control);
    // Tested before the children, so a slider placed directly in the window cannot turn the window
    // into a knob.
    if (qobject_cast<TForm1*>(object) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Window);
    // The knobs' sliders are their children.
    for (QObject* child : object->children()) {
        if (auto* range = qobject_cast<AccessibleRange*>(child))
            return new AccessibleKnob(widget, *range);
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
        if (const QLabel* caption = CaptionOf(*label))
            return new AccessibleInformationRow(label, *caption);
    }
    // Null lets Qt go on to its standard interfaces, as for captions and labels without one.
    return nullptr;
}

void InstallPanelAccessibility()
{
    QAccessible::installFactory(PanelAccessibleFactory);
}
