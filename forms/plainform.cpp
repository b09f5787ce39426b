/*
 * Supplies the plain edition's control list, tab order and messages. Both advice texts take their
 * file names from threePictures, so a changed picture constant shows up in each.
 */
#include "plainform.h"

namespace trimora {

std::vector<FormControl> PlainForm::controls()
{
    return controlsOf(kLayout, {{kPicture1Name, kPicture1}, {kShape1Name, kShape1}});
}

std::vector<std::string> PlainForm::tabOrder()
{
    return tabOrderOf({kPicture1Name});
}

OccupiedMessages PlainForm::occupiedMessages()
{
    OccupiedMessages messages;
    messages.fill(kOccupied);
    return messages;
}

namespace {

// "1.jpg, bmw.bmp i bmw2.bmp"
std::string threePictures()
{
    // Starting from a std::string is what makes the + signs join text; two bare char pointers
    // cannot be added.
    return std::string(PlainForm::kStartPicture) + ", " + PlainForm::kP33Picture + " i " +
           PlainForm::kSwapPicture;
}

} // namespace

std::string PlainForm::pictureAdvice(std::string_view pictureFolder, const Samples &samples)
{
    const std::string folder(pictureFolder);
    std::string text = "Gra wczytuje obrazki " + threePictures() + " z folderu " + folder + ".";
    switch (samples.source) {
    // With no known samples, the advice stops after naming the files and their folder.
    case Samples::Source::None:
        break;
    case Samples::Source::WindowsRelease:
        text += " Przykładowe obrazki są w folderze pict\\ w archiwum zip z grą: skopiuj je do " +
                folder + ". Instalator gry sam je tam kopiuje, jeśli zaznaczy się w nim " +
                "przykładowe obrazki.";
        break;
    case Samples::Source::Folder:
        // Copying a folder onto itself would be useless advice, so equal folders lead to
        // reinstalling instead. The comparison is of plain text: the same folder spelt with a
        // trailing slash counts as different.
        if (samples.folder == pictureFolder)
            text += " Przykładowe obrazki kładzie tam pakiet gry: jeśli ich brakuje, zainstaluj "
                    "go ponownie.";
        else
            text += " Przykładowe obrazki są w folderze " + std::string(samples.folder) +
                    ": skopiuj je do " + folder + ".";
        break;
    }
    return text;
}

std::string PlainForm::pagePictureAdvice(std::string_view siteFolder)
{
    return "Obrazki " + threePictures() + " mają leżeć na serwerze w folderze " +
           std::string(siteFolder) + " obok tej strony.";
}

} // namespace trimora
