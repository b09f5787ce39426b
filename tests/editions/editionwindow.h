#pragma once

#include "captionstext.h"
#include "fullwindow.h"
#include "picturebox.h"
#include "picturepanel.h"
#include "plainwindow.h"
#include "recordingmusic.h"
#include "scriptednumbers.h"

#include <QPushButton>

#include <memory>

enum class Edition { Full, Plain };
Q_DECLARE_METATYPE(Edition)

// One edition's window on a state of its own, started the way its program
// starts it, from the pictures the project ships. The computer's random moves
// come from a script.
struct EditionWindow
{
    explicit EditionWindow(Edition edition, std::initializer_list<double> numbers = {})
        : random(numbers)
    {
        if (edition == Edition::Full) {
            auto full = std::make_unique<trimora::full::FullWindow>(state, random);
            // The program's folder holds jpg/1.jpg.
            started = full->formLoad(QStringLiteral(TRIMORA_DEFAULT_JPG_DIR "/.."), music);
            picture = full->picture2();
            window = std::move(full);
        } else {
            auto plain = std::make_unique<trimora::plain::PlainWindow>(
                state, random,
                trimora::plain::PictureFolder(QStringLiteral(TRIMORA_SAMPLE_PICT_DIR)));
            started = plain->formLoad();
            picture = plain->picture1();
            window = std::move(plain);
        }
    }

    // The window both editions share, alone, in the full edition's layout and
    // with the refusals given, cleared as start-up leaves it.
    explicit EditionWindow(trimora::OccupiedMessages occupied)
        : window(std::make_unique<trimora::GameWindow>(trimora::FullForm::kLayout, state, random,
                                                       std::move(occupied)))
    {
        window->game().czysc();
        started = true;
    }

    QStringList captions() const { return captionsOf(window->cells()); }

    trimora::Modul state;
    ScriptedNumbers random;
    RecordingMusic music;
    std::unique_ptr<trimora::GameWindow> window;
    // The picture control the player sees and clicks: Picture2 in the full
    // edition, Picture1 in the plain one.
    QWidget *picture = nullptr;
    bool started = false;
};
