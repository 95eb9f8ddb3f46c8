// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchMarkers.h"

// Builds the complete set of marker texts by giving each marker either the closed or the open
// pair. With reverseSwitch true the closed marker gets open.jpg and "Open Switch Point", and the
// open marker gets the closed pair.
SwitchMarkers SwitchMarkers::forReverseSwitch(bool reverseSwitch)
{
    const QString closedPicture = QStringLiteral("closed.jpg");
    const QString closedText = QStringLiteral("Closed Switch Point");
    const QString openPicture = QStringLiteral("open.jpg");
    const QString openText = QStringLiteral("Open Switch Point");

    SwitchMarkers m;
    m.SwitchClosedPicture = reverseSwitch ? openPicture : closedPicture;
    m.SwitchClosedHint = reverseSwitch ? openText : closedText;
    m.BtnClosedSwitchPointCaption = m.SwitchClosedHint;
    m.SwitchOpenPicture = reverseSwitch ? closedPicture : openPicture;
    m.SwitchOpenHint = reverseSwitch ? closedText : openText;
    m.BtnOpenSwitchPointCaption = m.SwitchOpenHint;
    return m;
}
