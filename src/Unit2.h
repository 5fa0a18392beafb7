// The settings dialog, held as the data its window layer builds it from: the caption, the label
// and the OK button with their places, and the closing handler.
#pragma once
#include <cstdint>
#include <string>

#include "forms/Geometry.h"
#include "forms/SpriteForm.h"

namespace zerpo {

struct TControlDescription {
    std::string Name;
    std::string Caption;
    std::int32_t Left, Top, Width, Height;
};

class TForm2 : public TObject {
public:
    std::string Caption = "ZerpoSCR設定";
    std::int32_t ClientWidth = 209, ClientHeight = 65;
    std::int32_t Left = 234, Top = 107;  // replaced by the centring when shown
    std::string FontName = "ＭＳ Ｐゴシック";
    std::int32_t FontPixelHeight = 12;
    TControlDescription Label1{"Label1", "設定項目はありません。", 48, 8, 123, 12};
    TControlDescription Button1{"Button1", "OK", 56, 32, 97, 25};

    // OK: closes the dialog and nothing else.
    void Button1Click(TObject* Sender);

    void Close() { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

private:
    bool closeRequested_ = false;
};

// Where the dialog goes: centred on the desktop rectangle's size, truncated, never negative; the
// desktop rectangle's own left and top are not added.
TPoint DesktopCenterPlacement(std::int32_t desktopWidth, std::int32_t desktopHeight,
                              std::int32_t outerWidth, std::int32_t outerHeight);

extern TForm2* Form2;

}  // namespace zerpo
