// Video builtins: video_open, video_close, video_draw, the playback
// controls and the queries of the single video player.
#pragma once

void Video_AddBuiltins();
// The frame surface state of video_draw back to its start (tests).
void Video_ResetFrameState();
