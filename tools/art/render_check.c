/* Rasterizes doll art the way the game loads it (SDL_image's nanosvg) so a
 * picture can be looked at before it ships.
 *
 *   render_check one   in.svg out.png [width height]
 *   render_check doll  out.png Body.svg Whole.svg [part.svg ax ay sx1 sy1 sx2 sy2]...
 *   render_check sheet out.png scale a.svg [b.svg ...]   (side by side, each scaled)
 *   render_check crop  in.png out.png x y w h scale      (a closer look at a sheet)
 * With "-" for Whole.svg, "doll" only lays the pictures out (a mock-up of a scene).
 *
 * "doll" lays three panels side by side on the worktable colour: the body
 * alone, the body with every part placed centred at its attached point
 * (px from the canvas centre, y up) with the seam ends marked, and Whole.svg.
 * It prints how far the composed doll is from Whole.svg, which must be ~0.
 *
 * Build: cc -O2 -o /tmp/render_check tools/art/render_check.c \
 *        -I/usr/include/SDL2 -lSDL2 -lSDL2_image
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

static SDL_Surface *Load(const char *path, int w, int h)
{
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    if (!rw) {
        fprintf(stderr, "cannot open %s\n", path);
        exit(1);
    }
    SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) {
        fprintf(stderr, "nanosvg failed on %s: %s\n", path, IMG_GetError());
        exit(1);
    }
    SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_BLEND);
    return c;
}

static SDL_Surface *Canvas(int w, int h)
{
    SDL_Surface *c = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(c, NULL, SDL_MapRGB(c->format, 0x1a, 0x16, 0x14));
    return c;
}

static void Dot(SDL_Surface *s, int x, int y, Uint32 colour)
{
    SDL_Rect r = {x - 4, y - 4, 9, 9};
    SDL_FillRect(s, &r, colour);
}

static void Line(SDL_Surface *s, int x1, int y1, int x2, int y2, Uint32 colour)
{
    int n = abs(x2 - x1) > abs(y2 - y1) ? abs(x2 - x1) : abs(y2 - y1);
    for (int i = 0; i <= n; i += 3) {
        int x = x1 + (n ? (x2 - x1) * i / n : 0), y = y1 + (n ? (y2 - y1) * i / n : 0);
        SDL_Rect r = {x - 1, y - 1, 3, 3};
        SDL_FillRect(s, &r, colour);
    }
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: see the head of render_check.c\n");
        return 2;
    }
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    if (SDL_strcmp(argv[1], "one") == 0) {
        int w = argc > 5 ? atoi(argv[4]) : 0, h = argc > 5 ? atoi(argv[5]) : 0;
        SDL_Surface *s = Load(argv[2], w, h);
        SDL_Surface *c = Canvas(s->w, s->h);
        SDL_BlitSurface(s, NULL, c, NULL);
        printf("%s: %dx%d\n", argv[2], s->w, s->h);
        return IMG_SavePNG(c, argv[3]) == 0 ? 0 : 1;
    }
    if (SDL_strcmp(argv[1], "crop") == 0 && argc >= 9) {
        /* crop in.png out.png x y w h scale: a closer look at part of a sheet */
        SDL_Surface *in = IMG_Load(argv[2]);
        if (!in)
            return 1;
        SDL_Rect src = {atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7])};
        double k = atof(argv[8]);
        SDL_Surface *c = Canvas((int)(src.w * k), (int)(src.h * k));
        SDL_BlitScaled(in, &src, c, NULL);
        return IMG_SavePNG(c, argv[3]) == 0 ? 0 : 1;
    }
    if (SDL_strcmp(argv[1], "sheet") == 0) {
        double scale = atof(argv[3]);
        int n = argc - 4, W = 20, H = 0;
        SDL_Surface **all = calloc(n, sizeof *all);
        for (int i = 0; i < n; ++i) {
            SDL_Surface *s = Load(argv[4 + i], 0, 0);
            all[i] = Load(argv[4 + i], (int)(s->w * scale), (int)(s->h * scale));
            SDL_FreeSurface(s);
            W += all[i]->w + 20;
            H = all[i]->h > H ? all[i]->h : H;
        }
        SDL_Surface *c = Canvas(W, H + 40);
        int x = 20;
        for (int i = 0; i < n; ++i) {
            SDL_Rect at = {x, 20, 0, 0};
            SDL_BlitSurface(all[i], NULL, c, &at);
            x += all[i]->w + 20;
        }
        return IMG_SavePNG(c, argv[2]) == 0 ? 0 : 1;
    }
    /* Whole given as "-": just compose (a mock-up), nothing to compare */
    int compare = SDL_strcmp(argv[4], "-") != 0;
    SDL_Surface *body = Load(argv[3], 0, 0), *whole = Load(compare ? argv[4] : argv[3], 0, 0);
    int W = body->w, H = body->h, gap = 20;
    SDL_Surface *out = Canvas(3 * W + 2 * gap, H);
    SDL_Surface *composed = Canvas(W, H), *ref = Canvas(W, H);
    SDL_BlitSurface(body, NULL, composed, NULL);
    SDL_BlitSurface(whole, NULL, ref, NULL);
    int marks[64][4], nmarks = 0;
    unsigned char *cover = calloc((size_t)W * H, 1);
    for (int i = 5; i + 6 < argc; i += 7) {
        SDL_Surface *p = Load(argv[i], 0, 0);
        double ax = atof(argv[i + 1]), ay = atof(argv[i + 2]);
        SDL_Rect at = {(int)(W / 2.0 + ax - p->w / 2.0 + 0.5), (int)(H / 2.0 - ay - p->h / 2.0 + 0.5), 0, 0};
        SDL_BlitSurface(p, NULL, composed, &at);
        int extra = atof(argv[i + 3]) == 0 && atof(argv[i + 4]) == 0 && atof(argv[i + 5]) == 0 &&
                    atof(argv[i + 6]) == 0; /* no seam: an extra, drawn over the parts on purpose */
        /* count where parts lie on one another: their drawing order would show there */
        for (int y = 0; y < p->h; ++y) {
            Uint32 *row = (Uint32 *)((Uint8 *)p->pixels + y * p->pitch);
            for (int x = 0; x < p->w; ++x) {
                int cx = at.x + x, cy = at.y + y;
                if (!extra && cx >= 0 && cy >= 0 && cx < W && cy < H && (row[x] >> 24) > 16 && cover[cy * W + cx] < 255)
                    ++cover[cy * W + cx];
            }
        }
        if (nmarks < 64) {
            marks[nmarks][0] = (int)(W / 2.0 + atof(argv[i + 3]));
            marks[nmarks][1] = (int)(H / 2.0 - atof(argv[i + 4]));
            marks[nmarks][2] = (int)(W / 2.0 + atof(argv[i + 5]));
            marks[nmarks][3] = (int)(H / 2.0 - atof(argv[i + 6]));
            ++nmarks;
        }
        SDL_FreeSurface(p);
    }
    long differing = 0;
    double sum = 0;
    for (int y = 0; y < H; ++y) {
        Uint32 *a = (Uint32 *)((Uint8 *)composed->pixels + y * composed->pitch);
        Uint32 *b = (Uint32 *)((Uint8 *)ref->pixels + y * ref->pitch);
        for (int x = 0; x < W; ++x) {
            int d = 0;
            for (int k = 0; k < 24; k += 8)
                d += abs((int)((a[x] >> k) & 255) - (int)((b[x] >> k) & 255));
            sum += d / 3.0;
            if (compare && d / 3 > 24) {
                ++differing;
                a[x] = 0xffff00ffu; /* show the difference in the middle panel */
            }
        }
    }
    long overlap = 0;
    int ox0 = W, oy0 = H, ox1 = -1, oy1 = -1;
    for (int k = 0; k < W * H; ++k)
        if (cover[k] > 1) {
            ++overlap;
            int x = k % W, y = k / W;
            ox0 = x < ox0 ? x : ox0, oy0 = y < oy0 ? y : oy0, ox1 = x > ox1 ? x : ox1, oy1 = y > oy1 ? y : oy1;
        }
    if (overlap)
        printf("overlap within x %d..%d, y %d..%d\n", ox0, ox1, oy0, oy1);
    printf("composed vs Whole: mean %.2f, %ld of %d px differ by more than 24; parts overlap on %ld px\n",
           sum / (W * H), differing, W * H, overlap);
    SDL_Rect r0 = {0, 0, W, H}, r1 = {W + gap, 0, W, H}, r2 = {2 * (W + gap), 0, W, H};
    SDL_BlitSurface(body, NULL, out, &r0);
    SDL_BlitSurface(composed, NULL, out, &r1);
    SDL_BlitSurface(ref, NULL, out, &r2);
    Uint32 green = SDL_MapRGB(out->format, 0x40, 0xff, 0x60);
    for (int m = 0; m < nmarks; ++m) {
        Line(out, marks[m][0], marks[m][1], marks[m][2], marks[m][3], green);
        Dot(out, marks[m][0], marks[m][1], green);
        Dot(out, marks[m][2], marks[m][3], green);
    }
    return IMG_SavePNG(out, argv[2]) == 0 ? 0 : 1;
}
