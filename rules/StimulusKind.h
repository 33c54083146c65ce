#pragma once
// The two kinds of run.

enum class StimulusKind { Light, Sound };
