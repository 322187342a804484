// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every window's layout table as JSON, one object a window keyed by its unit, for the
// AT-SPI test to check the windows against: name, geometry, text and parent of each row.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

namespace {

template <class Form> nlohmann::json rowsOf(std::span<const frames::Control<Form>> table)
{
    const auto nameOf = [&](frames::Panel *Form::*panel) -> nlohmann::json {
        for (const auto &row : table) {
            if (panel && row.member == typename frames::Control<Form>::Member(panel))
                return row.name;
        }
        return nullptr;
    };
    nlohmann::json rows = nlohmann::json::array();
    for (const auto &row : table) {
        const auto &g = row.geometry;
        rows.push_back(
            {{"name", row.name},
             {"geometry", {g.left, g.top, g.width, g.height}},
             {"text",
              QString::fromUtf16(row.text.data(), qsizetype(row.text.size())).toStdString()},
             {"parent", nameOf(row.parent)}});
    }
    return rows;
}

} // namespace

int main()
{
    using namespace frames;
    const nlohmann::json tables = {
        {"Unit1", rowsOf(TForm1::layoutTable())}, {"Unit2", rowsOf(TForm2::layoutTable())},
        {"Unit3", rowsOf(TForm3::layoutTable())}, {"Unit4", rowsOf(TForm4::layoutTable())},
        {"Unit5", rowsOf(TForm5::layoutTable())}, {"Unit6", rowsOf(TForm6::layoutTable())},
        {"Unit7", rowsOf(TForm7::layoutTable())}, {"Unit8", rowsOf(TForm8::layoutTable())},
    };
    std::cout << tables.dump(1) << '\n';
}
