/*
 * Copies the sprite-sheet animations read from the definitions, field by field, into the records
 * the animation object takes, and adds them in list order.
 */
#include "app/AnimeDefinitions.h"

AnimeDef AnimeDefFromDefinition(const script::AnimeDefinition& definition) {
  AnimeDef def;
  def.name = definition.name;
  def.pictureName = definition.picture;
  const auto& v = definition.values;
  def.originX = v[0], def.originY = v[1], def.cellWidth = v[2], def.cellHeight = v[3];
  def.loopDelay = v[4], def.loopRandom = v[5], def.frameInterval = v[6];
  def.repeatCount = definition.extra;
  def.frameCount = definition.count;
  // The frame list is assigned whole, so both sides must hold the same number of entries.
  static_assert(AnimeDef::kMaxFrames == script::AnimeDefinition::kListSize);
  def.frames = definition.list;
  def.mode = definition.kind;
  return def;
}

void RegisterAnimeDefinitions(MOSysAnime& anime, const std::vector<script::AnimeDefinition>& definitions) {
  for (const script::AnimeDefinition& definition : definitions) anime.AddAnimeDef(AnimeDefFromDefinition(definition));
}
