#include "fullform.h"

#include <cmath>

namespace trimora {

OccupiedMessages FullForm::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    messages[0] = "Pole  zajęte"; // p11's own wording, with its two blanks
    return messages;
}

PixelPoint FullForm::panelSource(RandomSource &random)
{
    const double r1 = random.next();
    const double r2 = random.next();
    // Whole twips, floored before they are narrowed to the panel's float scale.
    const auto sx = static_cast<float>(std::floor(r1 * kOffsetRange));
    const auto sy = static_cast<float>(std::floor(r2 * kOffsetRange));
    return {twipsToPixels(static_cast<int>(sx)), twipsToPixels(static_cast<int>(sy))};
}

} // namespace trimora
