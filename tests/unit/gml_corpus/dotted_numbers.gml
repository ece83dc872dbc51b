// Create event of a glowing pickup: numbers typed with a dot too many,
// which Game Maker 8 reads up to the end of the run of digits and dots.
sizeMod = random(0.25)
image_xscale = 1.1.25+sizeMod
image_yscale = image_xscale
maxalpha=0..5
minalpha = 0.2
alpha_step = .0.05
image_alpha = maxalpha
if (image_alpha > 1.0.) image_alpha = 1
glow = 100001.image_alpha
