#include "platform/sdl/SdlMessageBox.h"

#include <cstdio>
#include <string>

namespace orv {

namespace {

enum ButtonId { OkButton = 0, CancelButton = 1 };

Uint32 iconFlag(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    // SDL has no question icon; a question is closest to information.
    case MessageIcon::Information:
    case MessageIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::None: break;
    }
    return 0;
}

MessageResult defaultAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

}  // namespace

MessageResult showSdlMessageBox(SDL_Window* parent, std::string_view textUtf8, std::string_view captionUtf8,
                                MessageIcon icon, MessageButtons buttons)
{
    const std::string text(textUtf8);
    const std::string caption(captionUtf8);
    const bool withCancel = buttons == MessageButtons::OkCancel;

    // With only OK, Escape answers OK too: the box can only be acknowledged.
    const Uint32 okFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT
                           | (withCancel ? 0 : SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
    const SDL_MessageBoxButtonData buttonData[] = {
        {okFlags, OkButton, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, CancelButton, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = iconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = parent;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = withCancel ? 2 : 1;
    data.buttons = buttonData;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return defaultAnswer(buttons);
    }
    // Closing the box without a button (pressed stays -1) is no consent either.
    if (pressed == OkButton)
        return MessageResult::Ok;
    if (pressed == CancelButton)
        return MessageResult::Cancel;
    return defaultAnswer(buttons);
}

}  // namespace orv
