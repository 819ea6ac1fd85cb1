#pragma once
// Silences the sound libraries' own messages, unless the user asked for them; runs before
// OpenAL is first called.
void QuietAudioLibraries();
