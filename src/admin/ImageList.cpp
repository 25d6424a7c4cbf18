/*
 * Copies the image grid's data rows into a plain list and checks that every row naming a picture
 * has sendable loop and pause values, gathering all refusals into one error.
 */
#include "ImageList.h"

#include "admin/DisplayValues.h"
#include "util/Error.h"

#include <QStringList>
#include <algorithm>

namespace admin {

ImageList copyImageList(const StringGridModel &grid) {
    // Row 0 holds the titles, so the data rows run from 1 to rowCount - 1, capped at ImageSlots: a
    // grid of 300 rows gives last = 254, and a grid with only its title row gives 0, so nothing is
    // copied.
    const int last = std::min(grid.rowCount() - 1, ImageSlots);
    ImageList rows;
    rows.reserve(std::size_t(std::max(last, 0)));
    for (int row = 1; row <= last; ++row)
        rows.push_back({grid.text(row, 0), grid.text(row, 1), grid.text(row, 2)});
    return rows;
}

void checkImageList(const ImageList &rows, const GridRow &titles, const RefusalTexts &refusals) {
    QStringList problems;
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(ImageSlots); ++i) {
        // A row with a blank file name is never sent, so its loop and pause are not checked.
        if (rows[i][0].trimmed().isEmpty())
            continue;
        for (const int column : {1, 2}) {
            try {
                requireDisplayValue(
                    rows[i][std::size_t(column)],
                    refusals.imageRow.arg(QString::number(i + 1), titles[std::size_t(column)]),
                    refusals);
            } catch (const util::Error &e) {
                // Each bad cell adds its message and the loop goes on, so the single error raised
                // at the end names every bad row and column.
                problems << e.text();
            }
        }
    }
    if (!problems.isEmpty())
        throw util::Error(problems.join(QLatin1Char('\n')));
}

} // namespace admin
