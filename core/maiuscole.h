#pragma once

#include <QString>

namespace sorvelo {

// The upper case of a surname or name, as the boxes show it and the code is
// computed from it, the same under every regional setting:
//  - a to z become A to Z (never the dotted capital I of Turkish rules);
//  - any other character takes its one-to-one upper case (à -> À), unless that
//    would make it one of A to Z (dotless i, long s stay as typed) or change
//    its length; characters without a one-to-one upper case (sharp s, the
//    ligatures ff to st...) stay as typed.
// So the text keeps its length, and its letters A to Z are exactly the
// characters a to z and A to Z that were typed.
QString MaiuscoloCampo(const QString &testo);

} // namespace sorvelo
