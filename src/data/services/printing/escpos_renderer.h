// Prints a JSON print definition as one picture: the blocks drawn with the application's fonts
// at the printer's dot width, converted to one bit per dot and wrapped in ESC/POS raster commands.
#pragma once

#include "data/services/printing/print_chunk_source.h"
#include "domain/printing/esc_pos.h"
#include "domain/printing/print_definition.h"
#include "domain/printing/print_item_rows.h"

#include <QImage>
#include <QCoro/QCoroTask>

#include <optional>

namespace kelu {

class EscPosRenderer {
public:
    // Rows drawn and converted at a time, so that a long printout never needs its whole
    // picture in memory.
    static constexpr int kBandRows = 1024;

    // ESC @, the raster image, a feed of three lines and a cut when the definition holds a
    // "cut" block. Fails (throws) only when a picture cannot be made or converted.
    QCoro::Task<EscPosBytes> render(const PrintDefinition &definition, bool rtl, const PrintJson &vars,
                                    const QImage *logo = nullptr) const;

    // The same job band by band, for sending while it is drawn: the printout is measured at once
    // (and throws here for one taller than PrintLayout::kMaxRows), each piece is one band's raster
    // (the first with ESC @, the last with the feed and the cut), its strips laid out as the band
    // is drawn. Keeps copies of what it draws from and reads the darkness in force now. The items
    // table prints `rows`, or without them the "items" of `vars`.
    PrintChunkSource renderChunks(const PrintDefinition &definition, bool rtl, const PrintJson &vars,
                                  const QImage *logo = nullptr,
                                  std::optional<PrintItemRows> rows = std::nullopt) const;

    // The drawn picture itself (printable width x printout height) for previews and system
    // printers.
    QCoro::Task<QImage> renderImage(const PrintDefinition &definition, const QImage *logo, bool rtl,
                                    const PrintJson &vars, std::optional<PrintItemRows> rows = std::nullopt) const;
};

}  // namespace kelu
