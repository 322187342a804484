// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit4.h"

#include "Accessibility.h"
#include "Guard.h"

#include <QDesktopServices>
#include <QUrl>

namespace frames {

QPointer<TForm4> Form4;

namespace {

const WindowTraits thisWindow{u"ارتباط با سازنده", {617, 280}};

constexpr RowExtras unscaled(const char *picture, QSize size)
{
    return {.picture = picture, .pictureSize = size, .fit = Picture::Fit::Unscaled};
}

// Later siblings are drawn on top: Label1 over Image1, Button4 over Panel2. Panel1 reaches
// 41 pixels below the client area.
// clang-format off
const Control<TForm4> controls[] = {
    {"Panel1", &TForm4::Panel1, {8, 8, 609, 313}, 0, u"Panel1"},
    {"Panel3", &TForm4::Panel3, {8, 8, 593, 181}, 2, u"Panel3", &TForm4::Panel1},
    {"Image1", &TForm4::Image1, {4, 2, 585, 175}, noTabStop, {}, &TForm4::Panel3, unscaled(":/pictures/introduction.txt", {590, 177})},
    {"Label1", &TForm4::Label1, {23, 20, 116, 13}, noTabStop, u"" FRAMES_PARTNER_HOST, &TForm4::Panel3, {.link = true}},
    {"Panel2", &TForm4::Panel2, {8, 191, 593, 74}, 0, u"", &TForm4::Panel1},
    {"Label2", &TForm4::Label2, {18, 11, 74, 13}, noTabStop, u"" FRAMES_MAKER_HOST, &TForm4::Panel2, {.link = true}},
    {"Image2", &TForm4::Image2, {126, 4, 457, 25}, noTabStop, {}, &TForm4::Panel2, unscaled(":/pictures/credit.txt", {458, 29})},
    {"Button4", &TForm4::Button4, {524, 230, 69, 25}, 1, u"برگشت", &TForm4::Panel1},
};
// clang-format on

// Under the mouse a link is bold, underlined and red; once the mouse has left, bold and maroon.
void showLinkLook(Label *link, bool underMouse)
{
    QFont font = link->font();
    font.setBold(true);
    font.setUnderline(underMouse);
    QPalette palette = link->palette();
    // Over the introduction's ground or the panel's, whichever it stands on.
    palette.setColor(QPalette::WindowText, colour(underMouse ? Colour::Red : Colour::Maroon,
                                                  {QPalette::Window, QPalette::Base}));
    link->setPalette(palette);
    link->setFont(font);
}

// The desktop opens the address in the user's browser; a failure there is not reported.
void openLink(const Label *link)
{
    QDesktopServices::openUrl(linkAddress(link));
}

} // namespace

std::span<const Control<TForm4>> TForm4::layoutTable()
{
    return controls;
}

QUrl linkAddress(const Label *link)
{
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(link->text());
    return address;
}

TForm4::TForm4() : Window(Role::Contact, thisWindow)
{
    buildUnlessHeld();
}

void TForm4::build()
{
    buildLayout<TForm4>(*this, controls);
    Label1->setAccessibleDescription(linkAddress(Label1).toString());
    Label2->setAccessibleDescription(linkAddress(Label2).toString());
    Image1->setAccessibleName(QStringLiteral("معرفی سازنده"));
    Image1->setAccessibleDescription(pictureText(QStringLiteral(":/pictures/introduction.txt")));
    Image2->setAccessibleName(QStringLiteral("سازندگان نرم‌افزار"));
    Image2->setAccessibleDescription(pictureText(QStringLiteral(":/pictures/credit.txt")));
    connectGuarded(Label1, &Label::mouseMoved, this, &TForm4::Label1MouseMove);
    connectGuarded(Label1, &Label::mouseLeft, this, &TForm4::Label1MouseLeave);
    connectGuarded(Label1, &Label::clicked, this, &TForm4::Label1Click);
    connectGuarded(Label2, &Label::mouseMoved, this, &TForm4::Label2MouseMove);
    connectGuarded(Label2, &Label::mouseLeft, this, &TForm4::Label2MouseLeave);
    connectGuarded(Label2, &Label::clicked, this, &TForm4::Label2Click);
    connectGuarded(Button4, &Button::clicked, this, &TForm4::Button4Click);
}

void TForm4::Label1MouseMove()
{
    showLinkLook(Label1, true);
}
void TForm4::Label1MouseLeave()
{
    showLinkLook(Label1, false);
}
void TForm4::Label1Click()
{
    openLink(Label1);
}
void TForm4::Label2MouseMove()
{
    showLinkLook(Label2, true);
}
void TForm4::Label2MouseLeave()
{
    showLinkLook(Label2, false);
}
void TForm4::Label2Click()
{
    openLink(Label2);
}
void TForm4::Button4Click()
{
    returnToMainMenu(this);
}

} // namespace frames
