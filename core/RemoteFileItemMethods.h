#pragma once

#include "core/CControlMessage.h"

class CCore;

// The remote-file editor's core methods on the controls of the edited page (52, 59 to 62, 69 to 99) and on the
// file kept by the storage device (37 to 39), through the core's own selection words. Each answers false for any
// other id.
bool bHandleRemoteItemMethod(CCore& cCore, const CControlMessage& cMessage);
bool bGetRemoteItemMethodValue(CCore& cCore, const CControlMessage& cMessage, CControlMessage& cAnswer);
bool bIsRemoteItemMethodEnabled(CCore& cCore, const CControlMessage& cMessage, bool& bEnabled);
