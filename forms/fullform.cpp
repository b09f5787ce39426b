#include "fullform.h"

#include <cmath>

namespace trimora {

std::vector<FormControl> FullForm::controls()
{
    return controlsOf(kLayout, {{kPicture1Name, kPicture1}, {kPicture2Name, kPicture2}});
}

std::vector<std::string> FullForm::tabOrder()
{
    return tabOrderOf({kPicture1Name, kPicture2Name});
}

OccupiedMessages FullForm::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    messages[0] = "Pole  zajęte"; // p11's own wording, with its two blanks
    return messages;
}

namespace {

// The folder and the file's own name of a data file, "jpg" and "1.jpg".
std::string_view folderOf(std::string_view file)
{
    return file.substr(0, file.find('/'));
}

std::string_view nameOf(std::string_view file)
{
    return file.substr(file.find('/') + 1);
}

std::string dataFolder()
{
    return "Folder " + std::string(folderOf(FullForm::kPictureFile)) + " z obrazkiem " +
           std::string(nameOf(FullForm::kPictureFile)) + " i muzyką " +
           std::string(nameOf(FullForm::kMusicFile));
}

} // namespace

std::string FullForm::pictureAdvice()
{
    return dataFolder() + " ma leżeć w folderze programu, obok pliku, który się uruchamia.";
}

std::string FullForm::pagePictureAdvice()
{
    return dataFolder() + " ma leżeć na serwerze obok tej strony.";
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
