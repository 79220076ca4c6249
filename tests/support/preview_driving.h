#pragma once
// Driving the print preview as the user does.
namespace quib {
class TForm16;
}

namespace quib::test {

// "Crea Pdf di tutto" (the file name comes from the scripted dialogs), then "Esci".
void PdfOfAllPagesThenExit(TForm16* preview);

}  // namespace quib::test
