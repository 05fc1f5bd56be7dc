/* Rasterises SVGs exactly as the game does (SDL_image's nanosvg) and lays
 * them out on one canvas, so a screen can be judged as a whole.
 * usage: svgcompose out.png W H [file.svg cx cy [w h]]...
 *        svgcompose --check file.svg...
 * Each picture is drawn centred on (cx, cy), at its own size unless w h are
 * given. A picture that fails to load makes the run fail, naming it.
 * --check draws each file at its own size and fails on one that does not
 * load or comes out blank (nanosvg skips what it cannot read). */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int check(int argc, char **argv)
{
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
        SDL_RWops *rw = SDL_RWFromFile(argv[i], "rb");
        SDL_Surface *s = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            fprintf(stderr, "%s: cannot draw: %s\n", argv[i], IMG_GetError());
            rc = 1;
            continue;
        }
        SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        long drawn = 0, total = (long)c->w * c->h;
        for (int y = 0; y < c->h; ++y) {
            const Uint8 *row = (const Uint8 *)c->pixels + (long)y * c->pitch;
            for (int x = 0; x < c->w; ++x) drawn += row[x * 4 + 3] != 0;
        }
        printf("%s %dx%d %.0f%% drawn\n", argv[i], c->w, c->h, 100.0 * drawn / total);
        if (drawn == 0) {
            fprintf(stderr, "%s: blank\n", argv[i]);
            rc = 1;
        }
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
    return rc;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && strcmp(argv[1], "--check") == 0) {
        SDL_Init(0);
        int rc = check(argc, argv);
        SDL_Quit();
        return rc;
    }
    if (argc < 4) {
        fprintf(stderr, "usage: %s out.png W H [file cx cy [w h]]...\n", argv[0]);
        return 2;
    }
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    int W = atoi(argv[2]), H = atoi(argv[3]);
    SDL_Surface *canvas = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(canvas, NULL, SDL_MapRGBA(canvas->format, 40, 40, 48, 255));
    int rc = 0;
    for (int i = 4; i < argc;) {
        const char *file = argv[i++];
        if (i + 1 >= argc + 1) break;
        int cx = atoi(argv[i++]), cy = atoi(argv[i++]);
        int w = 0, h = 0;
        if (i + 1 < argc && argv[i][0] != '/' && argv[i][0] != '.' && !strstr(argv[i], ".svg")) {
            w = atoi(argv[i++]);
            h = atoi(argv[i++]);
        }
        SDL_RWops *rw = SDL_RWFromFile(file, "rb");
        SDL_Surface *s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            fprintf(stderr, "%s: cannot draw: %s\n", file, IMG_GetError());
            rc = 1;
            continue;
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect r = {cx - s->w / 2, cy - s->h / 2, s->w, s->h};
        SDL_BlitSurface(s, NULL, canvas, &r);
        printf("%s %dx%d\n", file, s->w, s->h);
        SDL_FreeSurface(s);
    }
    if (IMG_SavePNG(canvas, argv[1]) != 0) {
        fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        rc = 1;
    }
    SDL_FreeSurface(canvas);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
