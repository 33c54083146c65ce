// Reads a screencast of mutter's (a PipeWire video node) and prints one line
// per frame: the frame's SPA_META_Header pts (CLOCK_MONOTONIC ns, taken by
// the compositor when it painted the frame), the time the frame arrived here
// (CLOCK_MONOTONIC ns) and the colour of the pixel in the middle of the
// frame as rrggbb. Frames come as shared memory and only when the screen
// changed. With --dump FILE the latest frame is written to FILE as a PPM
// picture whenever the process gets SIGUSR1 (for finding windows); then a
// copy of every frame is kept.
//
//   screencast_frames NODE_ID [--dump FILE]
//
// Part of the desktop timing bench (bench/desktop_timing.sh).

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/debug/types.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>

#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

// Every callback gets this struct as its data pointer. The callbacks and the signal handlers all
// run from the one main loop, so the fields need no lock.
struct reader {
    struct pw_main_loop *loop;
    struct pw_stream *stream;
    struct spa_hook listener;
    struct spa_video_info_raw format;
    int have_format;
    const char *dump_path;
    uint8_t *last; // copy of the latest frame, when dumping
    // Bytes allocated for last, which can be more than the latest frame needs, because on_process
    // enlarges the block but does not shrink it.
    size_t last_size;
    // Bytes from one row of the copy to the next. It can exceed width * 4, since rows are copied
    // with their padding.
    int last_stride;
    int have_last;
    // Counts dequeued buffers, including those printed as "none".
    long frames;
};

// Uses the clock of the frame's pts, so the two printed numbers can be subtracted. The cast makes
// the product 64 bits wide: 12 s and 5 ns give 12000000005.
static int64_t monotonic_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

// The red, green and blue bytes of one pixel in the negotiated format.
static void rgb_of(enum spa_video_format format, const uint8_t *p, uint8_t *r, uint8_t *g, uint8_t *b)
{
    // SPA names these formats by byte order in memory, so no swapping by endianness is needed. The
    // bytes 10 20 30 ff in BGRx give red 30, green 20 and blue 10; the x or alpha byte is ignored.
    switch (format) {
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        *r = p[0], *g = p[1], *b = p[2];
        break;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
        *r = p[1], *g = p[2], *b = p[3];
        break;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
        *r = p[3], *g = p[2], *b = p[1];
        break;
    default: // BGRx, BGRA
        *r = p[2], *g = p[1], *b = p[0];
        break;
    }
}

static void write_dump(struct reader *d)
{
    if (!d->have_last || !d->dump_path)
        return;
    char tmp[4096];
    // The picture is built under a second name in the same directory and renamed when complete, so
    // someone polling for the dump file does not find a half-written one.
    snprintf(tmp, sizeof tmp, "%s.part", d->dump_path);
    FILE *f = fopen(tmp, "wb");
    if (!f)
        return;
    const int w = (int)d->format.size.width, h = (int)d->format.size.height;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    // Holds one output row: PPM wants three bytes a pixel with no padding, while the source has
    // four bytes a pixel and rows last_stride apart. A width of 1280 needs 3840 bytes here.
    uint8_t *line = malloc((size_t)w * 3);
    for (int y = 0; y < h; y++) {
        const uint8_t *row = d->last + (size_t)y * d->last_stride;
        for (int x = 0; x < w; x++)
            rgb_of(d->format.format, row + 4 * x, &line[3 * x], &line[3 * x + 1], &line[3 * x + 2]);
        fwrite(line, 3, (size_t)w, f);
    }
    free(line);
    fclose(f);
    rename(tmp, d->dump_path);
}

// A dequeued buffer belongs to this function until it is queued again, so both branches must reach
// the queue call at the end.
static void on_process(void *data)
{
    struct reader *d = data;
    struct pw_buffer *b = pw_stream_dequeue_buffer(d->stream);
    if (!b)
        return;
    // Read before the pixel lookup, printing and copying, so that their cost does not count as
    // delay of the frame.
    const int64_t arrived = monotonic_ns();
    struct spa_buffer *buf = b->buffer;
    struct spa_meta_header *header = spa_buffer_find_meta_data(buf, SPA_META_Header, sizeof(*header));
    struct spa_data *sd = &buf->datas[0];
    // -1 tells the reader of the output that the buffer carried no header and so no paint time.
    const int64_t pts = header ? header->pts : -1;
    if (!d->have_format || sd->data == NULL || sd->chunk->size == 0
        || (header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED))) {
        // A buffer without picture (a cursor-only update, say).
        printf("%lld %lld none\n", (long long)pts, (long long)arrived);
    } else {
        const int w = (int)d->format.size.width, h = (int)d->format.size.height;
        int stride = sd->chunk->stride;
        // Without a usable stride the rows are taken as tightly packed, 4 bytes a pixel: 1280
        // pixels give 5120.
        if (stride <= 0)
            stride = w * 4;
        const uint8_t *base = (const uint8_t *)sd->data + sd->chunk->offset;
        uint8_t r, g, bl;
        // For 1280x1024 with stride 5120 this is row 512, column 640, at byte 512 * 5120 + 640 * 4
        // = 2624000 from base.
        rgb_of(d->format.format, base + (size_t)(h / 2) * stride + (size_t)(w / 2) * 4, &r, &g, &bl);
        printf("%lld %lld %02x%02x%02x\n", (long long)pts, (long long)arrived, r, g, bl);
        if (d->dump_path) {
            const size_t size = (size_t)stride * h;
            if (size <= sd->maxsize - sd->chunk->offset) {
                // The old contents are about to be overwritten whole, so the block is freed and
                // allocated anew instead of being resized with a copy.
                if (d->last_size < size) {
                    free(d->last);
                    d->last = malloc(size);
                    d->last_size = size;
                }
                memcpy(d->last, base, size);
                d->last_stride = stride;
                d->have_last = 1;
            }
        }
    }
    // Stdout is block-buffered on a pipe; without the flush the bench would get the lines late and
    // in lumps.
    fflush(stdout);
    d->frames++;
    // From here the producer may fill the buffer again, so the pixel and the dump copy have to be
    // taken before this call.
    pw_stream_queue_buffer(d->stream, b);
}

static void on_param_changed(void *data, uint32_t id, const struct spa_pod *param)
{
    struct reader *d = data;
    if (param == NULL || id != SPA_PARAM_Format)
        return;
    struct spa_video_info info;
    if (spa_format_parse(param, &info.media_type, &info.media_subtype) < 0
        || info.media_type != SPA_MEDIA_TYPE_video || info.media_subtype != SPA_MEDIA_SUBTYPE_raw)
        return;
    if (spa_format_video_raw_parse(param, &d->format) < 0)
        return;
    d->have_format = 1;
    fprintf(stderr, "format %s %ux%u\n", spa_debug_type_find_name(spa_type_video_format, d->format.format),
            d->format.size.width, d->format.size.height);

    // Buffers in shared memory, with the header that carries the pts.
    uint8_t buffer[1024];
    // The built params point into this stack buffer, which therefore has to last until
    // pw_stream_update_params has returned.
    struct spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const struct spa_pod *params[2];
    // Asks for 8 buffers, accepting 2 to 16, with one block each, which is why on_process looks at
    // datas[0] alone. Leaving DMA-BUF out of the data types keeps the pixels readable by the CPU.
    params[0] = spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(8, 2, 16), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
        SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr)));
    params[1] = spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta,
                                           SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                                           SPA_PARAM_META_size, SPA_POD_Int(sizeof(struct spa_meta_header)));
    pw_stream_update_params(d->stream, params, 2);
}

static void on_state_changed(void *data, enum pw_stream_state old, enum pw_stream_state state,
                             const char *error)
{
    struct reader *d = data;
    (void)old;
    fprintf(stderr, "stream %s%s%s\n", pw_stream_state_as_string(state), error ? ": " : "",
            error ? error : "");
    // Both states mean no more frames will come, so main's loop is ended as if by a signal.
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
        pw_main_loop_quit(d->loop);
}

static const struct pw_stream_events stream_events = {
    PW_VERSION_STREAM_EVENTS,
    .state_changed = on_state_changed,
    .param_changed = on_param_changed,
    .process = on_process,
};

static void on_quit(void *data, int signal_number)
{
    (void)signal_number;
    pw_main_loop_quit(((struct reader *)data)->loop);
}

static void on_dump(void *data, int signal_number)
{
    (void)signal_number;
    write_dump(data);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s NODE_ID [--dump FILE]\n", argv[0]);
        return 2;
    }
    struct reader d = {0};
    const uint32_t node = (uint32_t)strtoul(argv[1], NULL, 10);
    if (argc >= 4 && strcmp(argv[2], "--dump") == 0)
        d.dump_path = argv[3];
    pw_init(&argc, &argv);
    d.loop = pw_main_loop_new(NULL);
    // PipeWire delivers these signals as events of the loop, not in an asynchronous handler. That
    // is what lets on_dump use malloc and stdio, and it cannot interrupt on_process halfway
    // through a copy.
    pw_loop_add_signal(pw_main_loop_get_loop(d.loop), SIGINT, on_quit, &d);
    pw_loop_add_signal(pw_main_loop_get_loop(d.loop), SIGTERM, on_quit, &d);
    pw_loop_add_signal(pw_main_loop_get_loop(d.loop), SIGUSR1, on_dump, &d);

    d.stream = pw_stream_new_simple(pw_main_loop_get_loop(d.loop), "desktop-timing-frames",
                                    pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                      "Capture", PW_KEY_MEDIA_ROLE, "Screen", NULL),
                                    &stream_events, &d);

    // Every 32-bit RGB layout mutter offers, any size, any frame rate.
    uint8_t buffer[1024];
    struct spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const struct spa_pod *params[1];
    // In the format choice the first value is the preferred one and the remaining eight are the
    // alternatives, hence 9 with BGRx twice. A format added here needs its case in rgb_of, whose
    // default reads BGRx order. The rate 0/1 stands for a variable frame rate.
    params[0] = spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
        SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
        SPA_FORMAT_VIDEO_size,
        SPA_POD_CHOICE_RANGE_Rectangle(&SPA_RECTANGLE(1280, 1024), &SPA_RECTANGLE(1, 1),
                                       &SPA_RECTANGLE(8192, 8192)),
        SPA_FORMAT_VIDEO_framerate,
        SPA_POD_CHOICE_RANGE_Fraction(&SPA_FRACTION(0, 1), &SPA_FRACTION(0, 1), &SPA_FRACTION(1000, 1)));

    // MAP_BUFFERS has PipeWire map the shared memory, so that on_process finds a readable pointer
    // in sd->data.
    const int res = pw_stream_connect(d.stream, PW_DIRECTION_INPUT, node,
                                      PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS, params, 1);
    if (res < 0) {
        fprintf(stderr, "cannot connect to node %u: %s\n", node, strerror(-res));
        return 1;
    }
    pw_main_loop_run(d.loop);
    fprintf(stderr, "%ld frames\n", d.frames);
    // The stream goes before the loop it was created on.
    pw_stream_destroy(d.stream);
    pw_main_loop_destroy(d.loop);
    free(d.last);
    pw_deinit();
    return 0;
}
