// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Controls.h"
#include "FocusOrder.h"
#include "Look.h"
#include "Texts.h"

#include <QSize>
#include <QString>

#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace frames {

// Pixels at 96 per inch, relative to the client area of the window or of the enclosing panel.
struct Geometry {
    int left, top, width, height;
};

// What a row sets beyond the common columns.
struct RowExtras {
    bool rightToLeft = false;
    bool link = false;     // a label that opens a web address
    bool wraps = false;    // a label whose text wraps within its width, which stays
    bool readOnly = false; // a field that shows a result and takes no typing
    Colour fontColour = Colour::Inherited;
    const char *picture = nullptr; // resource path of its source: an SVG drawing or a text
    QSize pictureSize = {};        // of a picture of text, shown unscaled
    const char16_t *tip = nullptr; // what a count field asks for, shown when hovered
    Picture::Fit fit = Picture::Fit::Stretch;
};

// One row of a window's layout table. The member the row fills tells the control's kind.
template <class Form> struct Control {
    using Member = std::variant<Button * Form::*, MaskEdit * Form::*, Label * Form::*,
                                Panel * Form::*, Picture * Form::*>;

    const char *name;
    Member member;
    Geometry geometry;
    int tabOrder;                   // among the controls of the same parent; noTabStop for none
    std::u16string_view text;       // caption, field text or label text; empty for none
    Panel *Form::*parent = nullptr; // nullptr: the window itself
    RowExtras extras = {};
};

// The factor by which the designed pixels are scaled so that the layout fits the window font:
// its Windows-style line height over the 13 pixels the tables were designed for.
double layoutScale();
int scaled(int designed);
QSize scaled(QSize designed);

// What a row's text and extras mean for each kind of control.
void configure(Button *button, const QString &text, const RowExtras &extras);
void configure(MaskEdit *field, const QString &text, const RowExtras &extras);
void configure(Label *label, const QString &text, const RowExtras &extras);
void configure(Panel *panel, const QString &text, const RowExtras &extras);
void configure(Picture *picture, const QString &text, const RowExtras &extras);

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
                configure(control, qtext(row.text), row.extras);
            },
            row.member);
    }
    builder.finish();
}

} // namespace frames
