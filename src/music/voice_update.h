#pragma once

#include "music/module.h"

// The linear-table period of a 0-based real note with a finetune of -128..127: 64 units a
// semitone.
int linearPeriod(int realNote, int finetune);
// The Amiga-table period of the same note: 1712 for real note 48 with finetune 0 (8363 Hz).
int amigaPeriod(int realNote, int finetune);
// The period of a note under the song's frequency table.
int notePeriod(const Module& module, int realNote, int finetune);
// How much higher otherPeriod sounds than period, in the period offset's 1/64 semitones.
int pitchDistance(const Module& module, int period, int otherPeriod);

// Hands the channel's state to its voice as its update flags ask: a trigger starts sample
// (the sounding note fades out in the alternate voice), then the volume, panning and step.
void updateVoice(Module& module, ChannelState& channel, Sample* sample);
