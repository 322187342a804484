#pragma once

#include "Controls.h"
#include "Look.h"

#include <QSize>
#include <QString>

#include <span>
#include <type_traits>
#include <variant>

namespace frames {

// Pixels at 96 per inch, relative to the client area of the window or of the enclosing panel.
struct Geometry {
    int left, top, width, height;
};

// What a row sets beyond the common columns.
struct Look {
    bool rightToLeft = false;
    bool link = false; // a label that opens a web address
    Colour fontColour = Colour::Inherited;
    const char *picture = nullptr; // resource path of a JPEG
    Picture::Fit fit = Picture::Fit::Stretch;
};

inline constexpr int noTabStop = -1;

// One row of a window's layout table. The member the row fills tells the control's kind.
template <class Form> struct Control {
    using Member = std::variant<Button * Form::*, MaskEdit * Form::*, Label * Form::*,
                                Panel * Form::*, Picture * Form::*>;

    const char *name;
    Member member;
    Geometry geometry;
    int tabOrder;                   // among the controls of the same parent; noTabStop for none
    const char16_t *text;           // caption, field text or label text; nullptr for none
    Panel *Form::*parent = nullptr; // nullptr: the window itself
    Look look = {};
};

// The factor by which the designed pixels are scaled so that the layout fits the window font:
// its Windows-style line height over the 13 pixels the tables were designed for.
double layoutScale();
int scaled(int designed);
QSize scaled(QSize designed);

// What a row's text and look mean for each kind of control.
void configure(Button *button, const QString &text, const Look &look);
void configure(MaskEdit *field, const QString &text, const Look &look);
void configure(Label *label, const QString &text, const Look &look);
void configure(Panel *panel, const QString &text, const Look &look);
void configure(Picture *picture, const QString &text, const Look &look);

// Puts one control built from a row in place: name, geometry and tab order.
class LayoutBuilder {
public:
    explicit LayoutBuilder(QWidget &window) : window_(window) {}
    void place(QWidget *control, const char *name, const Geometry &geometry, int tabOrder);
    // Links the focus chain: depth first through the parents, each by its children's tab order.
    void finish();

private:
    QWidget &window_;
};

template <class Form> void buildLayout(Form &form, std::span<const Control<Form>> table)
{
    LayoutBuilder builder(form);
    for (const Control<Form> &row : table) {
        QWidget *parent = row.parent ? static_cast<QWidget *>(form.*row.parent) : &form;
        std::visit(
            [&](auto member) {
                using Kind = std::remove_pointer_t<std::remove_reference_t<decltype(form.*member)>>;
                auto *control = new Kind(parent);
                form.*member = control;
                builder.place(control, row.name, row.geometry, row.tabOrder);
                configure(control, row.text ? QString::fromUtf16(row.text) : QString(), row.look);
            },
            row.member);
    }
    builder.finish();
}

// The arrow-key rule: the focus moves to the next (or previous) visible and enabled control of
// the same parent in tab order, wrapping around, whether or not that control is a tab stop.
void focusSibling(QWidget *from, bool forward);

} // namespace frames
