#pragma once
// The player's answer to sharing anonymous usage data, as the analytics clients keep it for a
// run: Unanswered (events are queued, nothing is sent), Given (queued and sent), Refused (the
// queue is emptied and nothing more is kept).
namespace Engine {

enum class UploadConsent { Unanswered, Given, Refused };

}  // namespace Engine
