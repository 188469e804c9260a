#pragma once
// How content names the audio module's pieces: the SoundListener component and sound clips
// (".wav" and ".ogg" files under the assets folder, loaded through the asset cache).
//
// The descriptions and the clip loader register at start-up from AudioReflection.cpp; SoundRef
// and SoundSystem call RegisterAudioContent, which keeps that object file in every program that
// plays sound.
namespace Engine {

// Makes sure the clip loader and the listener are registered; cheap and safe to call again.
void RegisterAudioContent();

}  // namespace Engine
