/*
 * Passes room and document on to CRoomItem, with subtype fixed at 0.
 */
#include "model/items/CRoomItemAddTitle.h"

CRoomItemAddTitle::CRoomItemAddTitle(const std::shared_ptr<CRoom>& room, CQVRData* document)
    : CRoomItem(room, document, 0)
{
}
