// WAVE files: the sample decoder behind audio clips, and the metadata reader of cue points and labels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/WaveDecoder.h"
#include "Engine/IO/PersistentFiles.h"
#include "Fuzz/FuzzSupport.h"
#include "Z_External/QuorvelFramework/Audio/File/WaveFileMeta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Start();
    const std::span<const std::uint8_t> bytes(data, size);
    Engine::WaveData wave;
    std::string error;
    if (Engine::DecodeWave(bytes, wave, error)) {
        // Samples are counted over all channels, so the total must divide evenly: 5 samples in 2
        // channels leave a remainder of 1 and fail.
        if (wave.channels < 1 || wave.channels > 8 || wave.frequency < 1 || wave.frequency > 768000 ||
            wave.samples.size() % static_cast<std::size_t>(wave.channels) != 0)
            Fuzz::Fail("a decoded WAVE is outside the supported formats");
    } else if (error.empty() || !wave.samples.empty()) {
        // A refusal has to leave a reason and no half-decoded samples.
        Fuzz::Fail("a refused WAVE gave no reason or kept samples");
    }
    // Runs whether or not the decoder accepted the bytes; a null clip is a valid refusal.
    if (auto clip = Engine::AudioClip::LoadWave("Fuzz", bytes)) {
        if (clip->frequency() <= 0 || clip->channels() <= 0 || clip->samples() < 0)
            Fuzz::Fail("a loaded clip has no frequency, channels or length");
        (void)clip->length();
    }

    // The metadata reader takes a path, so the bytes have to go through a file first. It sees them
    // even when the decoder refused them.
    Engine::PersistentFiles::WriteAllBytes("fuzz.wav", bytes);
    if (auto path = Engine::PersistentFiles::FullPath("fuzz.wav")) {
        if (auto meta = Quorvel::Audio::File::WaveFileMeta::Read(*path)) {
            // Reads each marker the file claims to have, skipping those that come back empty.
            for (int i = 0; i < meta->MarkerCount(); ++i)
                if (auto marker = meta->GetMarker(i)) (void)marker->ToString();
        }
    }
    return 0;
}
