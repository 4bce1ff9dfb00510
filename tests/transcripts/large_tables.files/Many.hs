-- More names, type constructors, classes and instances than the standard
-- profile's tables have room for beside the prelude's: 600 functions, 50
-- data types, 15 classes with 90 instances.
module Many where

f1 :: Integer -> Integer
f1 x = x + 1
f2 :: Integer -> Integer
f2 x = f1 x + 2
f3 :: Integer -> Integer
f3 x = f2 x + 3
f4 :: Integer -> Integer
f4 x = f3 x + 4
f5 :: Integer -> Integer
f5 x = f4 x + 5
f6 :: Integer -> Integer
f6 x = f5 x + 6
f7 :: Integer -> Integer
f7 x = f6 x + 7
f8 :: Integer -> Integer
f8 x = f7 x + 8
f9 :: Integer -> Integer
f9 x = f8 x + 9
f10 :: Integer -> Integer
f10 x = f9 x + 10
f11 :: Integer -> Integer
f11 x = f10 x + 11
f12 :: Integer -> Integer
f12 x = f11 x + 12
f13 :: Integer -> Integer
f13 x = f12 x + 13
f14 :: Integer -> Integer
f14 x = f13 x + 14
f15 :: Integer -> Integer
f15 x = f14 x + 15
f16 :: Integer -> Integer
f16 x = f15 x + 16
f17 :: Integer -> Integer
f17 x = f16 x + 17
f18 :: Integer -> Integer
f18 x = f17 x + 18
f19 :: Integer -> Integer
f19 x = f18 x + 19
f20 :: Integer -> Integer
f20 x = f19 x + 20
f21 :: Integer -> Integer
f21 x = f20 x + 21
f22 :: Integer -> Integer
f22 x = f21 x + 22
f23 :: Integer -> Integer
f23 x = f22 x + 23
f24 :: Integer -> Integer
f24 x = f23 x + 24
f25 :: Integer -> Integer
f25 x = f24 x + 25
f26 :: Integer -> Integer
f26 x = f25 x + 26
f27 :: Integer -> Integer
f27 x = f26 x + 27
f28 :: Integer -> Integer
f28 x = f27 x + 28
f29 :: Integer -> Integer
f29 x = f28 x + 29
f30 :: Integer -> Integer
f30 x = f29 x + 30
f31 :: Integer -> Integer
f31 x = f30 x + 31
f32 :: Integer -> Integer
f32 x = f31 x + 32
f33 :: Integer -> Integer
f33 x = f32 x + 33
f34 :: Integer -> Integer
f34 x = f33 x + 34
f35 :: Integer -> Integer
f35 x = f34 x + 35
f36 :: Integer -> Integer
f36 x = f35 x + 36
f37 :: Integer -> Integer
f37 x = f36 x + 37
f38 :: Integer -> Integer
f38 x = f37 x + 38
f39 :: Integer -> Integer
f39 x = f38 x + 39
f40 :: Integer -> Integer
f40 x = f39 x + 40
f41 :: Integer -> Integer
f41 x = f40 x + 41
f42 :: Integer -> Integer
f42 x = f41 x + 42
f43 :: Integer -> Integer
f43 x = f42 x + 43
f44 :: Integer -> Integer
f44 x = f43 x + 44
f45 :: Integer -> Integer
f45 x = f44 x + 45
f46 :: Integer -> Integer
f46 x = f45 x + 46
f47 :: Integer -> Integer
f47 x = f46 x + 47
f48 :: Integer -> Integer
f48 x = f47 x + 48
f49 :: Integer -> Integer
f49 x = f48 x + 49
f50 :: Integer -> Integer
f50 x = f49 x + 50
f51 :: Integer -> Integer
f51 x = f50 x + 51
f52 :: Integer -> Integer
f52 x = f51 x + 52
f53 :: Integer -> Integer
f53 x = f52 x + 53
f54 :: Integer -> Integer
f54 x = f53 x + 54
f55 :: Integer -> Integer
f55 x = f54 x + 55
f56 :: Integer -> Integer
f56 x = f55 x + 56
f57 :: Integer -> Integer
f57 x = f56 x + 57
f58 :: Integer -> Integer
f58 x = f57 x + 58
f59 :: Integer -> Integer
f59 x = f58 x + 59
f60 :: Integer -> Integer
f60 x = f59 x + 60
f61 :: Integer -> Integer
f61 x = f60 x + 61
f62 :: Integer -> Integer
f62 x = f61 x + 62
f63 :: Integer -> Integer
f63 x = f62 x + 63
f64 :: Integer -> Integer
f64 x = f63 x + 64
f65 :: Integer -> Integer
f65 x = f64 x + 65
f66 :: Integer -> Integer
f66 x = f65 x + 66
f67 :: Integer -> Integer
f67 x = f66 x + 67
f68 :: Integer -> Integer
f68 x = f67 x + 68
f69 :: Integer -> Integer
f69 x = f68 x + 69
f70 :: Integer -> Integer
f70 x = f69 x + 70
f71 :: Integer -> Integer
f71 x = f70 x + 71
f72 :: Integer -> Integer
f72 x = f71 x + 72
f73 :: Integer -> Integer
f73 x = f72 x + 73
f74 :: Integer -> Integer
f74 x = f73 x + 74
f75 :: Integer -> Integer
f75 x = f74 x + 75
f76 :: Integer -> Integer
f76 x = f75 x + 76
f77 :: Integer -> Integer
f77 x = f76 x + 77
f78 :: Integer -> Integer
f78 x = f77 x + 78
f79 :: Integer -> Integer
f79 x = f78 x + 79
f80 :: Integer -> Integer
f80 x = f79 x + 80
f81 :: Integer -> Integer
f81 x = f80 x + 81
f82 :: Integer -> Integer
f82 x = f81 x + 82
f83 :: Integer -> Integer
f83 x = f82 x + 83
f84 :: Integer -> Integer
f84 x = f83 x + 84
f85 :: Integer -> Integer
f85 x = f84 x + 85
f86 :: Integer -> Integer
f86 x = f85 x + 86
f87 :: Integer -> Integer
f87 x = f86 x + 87
f88 :: Integer -> Integer
f88 x = f87 x + 88
f89 :: Integer -> Integer
f89 x = f88 x + 89
f90 :: Integer -> Integer
f90 x = f89 x + 90
f91 :: Integer -> Integer
f91 x = f90 x + 91
f92 :: Integer -> Integer
f92 x = f91 x + 92
f93 :: Integer -> Integer
f93 x = f92 x + 93
f94 :: Integer -> Integer
f94 x = f93 x + 94
f95 :: Integer -> Integer
f95 x = f94 x + 95
f96 :: Integer -> Integer
f96 x = f95 x + 96
f97 :: Integer -> Integer
f97 x = f96 x + 97
f98 :: Integer -> Integer
f98 x = f97 x + 98
f99 :: Integer -> Integer
f99 x = f98 x + 99
f100 :: Integer -> Integer
f100 x = f99 x + 100
f101 :: Integer -> Integer
f101 x = f100 x + 101
f102 :: Integer -> Integer
f102 x = f101 x + 102
f103 :: Integer -> Integer
f103 x = f102 x + 103
f104 :: Integer -> Integer
f104 x = f103 x + 104
f105 :: Integer -> Integer
f105 x = f104 x + 105
f106 :: Integer -> Integer
f106 x = f105 x + 106
f107 :: Integer -> Integer
f107 x = f106 x + 107
f108 :: Integer -> Integer
f108 x = f107 x + 108
f109 :: Integer -> Integer
f109 x = f108 x + 109
f110 :: Integer -> Integer
f110 x = f109 x + 110
f111 :: Integer -> Integer
f111 x = f110 x + 111
f112 :: Integer -> Integer
f112 x = f111 x + 112
f113 :: Integer -> Integer
f113 x = f112 x + 113
f114 :: Integer -> Integer
f114 x = f113 x + 114
f115 :: Integer -> Integer
f115 x = f114 x + 115
f116 :: Integer -> Integer
f116 x = f115 x + 116
f117 :: Integer -> Integer
f117 x = f116 x + 117
f118 :: Integer -> Integer
f118 x = f117 x + 118
f119 :: Integer -> Integer
f119 x = f118 x + 119
f120 :: Integer -> Integer
f120 x = f119 x + 120
f121 :: Integer -> Integer
f121 x = f120 x + 121
f122 :: Integer -> Integer
f122 x = f121 x + 122
f123 :: Integer -> Integer
f123 x = f122 x + 123
f124 :: Integer -> Integer
f124 x = f123 x + 124
f125 :: Integer -> Integer
f125 x = f124 x + 125
f126 :: Integer -> Integer
f126 x = f125 x + 126
f127 :: Integer -> Integer
f127 x = f126 x + 127
f128 :: Integer -> Integer
f128 x = f127 x + 128
f129 :: Integer -> Integer
f129 x = f128 x + 129
f130 :: Integer -> Integer
f130 x = f129 x + 130
f131 :: Integer -> Integer
f131 x = f130 x + 131
f132 :: Integer -> Integer
f132 x = f131 x + 132
f133 :: Integer -> Integer
f133 x = f132 x + 133
f134 :: Integer -> Integer
f134 x = f133 x + 134
f135 :: Integer -> Integer
f135 x = f134 x + 135
f136 :: Integer -> Integer
f136 x = f135 x + 136
f137 :: Integer -> Integer
f137 x = f136 x + 137
f138 :: Integer -> Integer
f138 x = f137 x + 138
f139 :: Integer -> Integer
f139 x = f138 x + 139
f140 :: Integer -> Integer
f140 x = f139 x + 140
f141 :: Integer -> Integer
f141 x = f140 x + 141
f142 :: Integer -> Integer
f142 x = f141 x + 142
f143 :: Integer -> Integer
f143 x = f142 x + 143
f144 :: Integer -> Integer
f144 x = f143 x + 144
f145 :: Integer -> Integer
f145 x = f144 x + 145
f146 :: Integer -> Integer
f146 x = f145 x + 146
f147 :: Integer -> Integer
f147 x = f146 x + 147
f148 :: Integer -> Integer
f148 x = f147 x + 148
f149 :: Integer -> Integer
f149 x = f148 x + 149
f150 :: Integer -> Integer
f150 x = f149 x + 150
f151 :: Integer -> Integer
f151 x = f150 x + 151
f152 :: Integer -> Integer
f152 x = f151 x + 152
f153 :: Integer -> Integer
f153 x = f152 x + 153
f154 :: Integer -> Integer
f154 x = f153 x + 154
f155 :: Integer -> Integer
f155 x = f154 x + 155
f156 :: Integer -> Integer
f156 x = f155 x + 156
f157 :: Integer -> Integer
f157 x = f156 x + 157
f158 :: Integer -> Integer
f158 x = f157 x + 158
f159 :: Integer -> Integer
f159 x = f158 x + 159
f160 :: Integer -> Integer
f160 x = f159 x + 160
f161 :: Integer -> Integer
f161 x = f160 x + 161
f162 :: Integer -> Integer
f162 x = f161 x + 162
f163 :: Integer -> Integer
f163 x = f162 x + 163
f164 :: Integer -> Integer
f164 x = f163 x + 164
f165 :: Integer -> Integer
f165 x = f164 x + 165
f166 :: Integer -> Integer
f166 x = f165 x + 166
f167 :: Integer -> Integer
f167 x = f166 x + 167
f168 :: Integer -> Integer
f168 x = f167 x + 168
f169 :: Integer -> Integer
f169 x = f168 x + 169
f170 :: Integer -> Integer
f170 x = f169 x + 170
f171 :: Integer -> Integer
f171 x = f170 x + 171
f172 :: Integer -> Integer
f172 x = f171 x + 172
f173 :: Integer -> Integer
f173 x = f172 x + 173
f174 :: Integer -> Integer
f174 x = f173 x + 174
f175 :: Integer -> Integer
f175 x = f174 x + 175
f176 :: Integer -> Integer
f176 x = f175 x + 176
f177 :: Integer -> Integer
f177 x = f176 x + 177
f178 :: Integer -> Integer
f178 x = f177 x + 178
f179 :: Integer -> Integer
f179 x = f178 x + 179
f180 :: Integer -> Integer
f180 x = f179 x + 180
f181 :: Integer -> Integer
f181 x = f180 x + 181
f182 :: Integer -> Integer
f182 x = f181 x + 182
f183 :: Integer -> Integer
f183 x = f182 x + 183
f184 :: Integer -> Integer
f184 x = f183 x + 184
f185 :: Integer -> Integer
f185 x = f184 x + 185
f186 :: Integer -> Integer
f186 x = f185 x + 186
f187 :: Integer -> Integer
f187 x = f186 x + 187
f188 :: Integer -> Integer
f188 x = f187 x + 188
f189 :: Integer -> Integer
f189 x = f188 x + 189
f190 :: Integer -> Integer
f190 x = f189 x + 190
f191 :: Integer -> Integer
f191 x = f190 x + 191
f192 :: Integer -> Integer
f192 x = f191 x + 192
f193 :: Integer -> Integer
f193 x = f192 x + 193
f194 :: Integer -> Integer
f194 x = f193 x + 194
f195 :: Integer -> Integer
f195 x = f194 x + 195
f196 :: Integer -> Integer
f196 x = f195 x + 196
f197 :: Integer -> Integer
f197 x = f196 x + 197
f198 :: Integer -> Integer
f198 x = f197 x + 198
f199 :: Integer -> Integer
f199 x = f198 x + 199
f200 :: Integer -> Integer
f200 x = f199 x + 200
f201 :: Integer -> Integer
f201 x = f200 x + 201
f202 :: Integer -> Integer
f202 x = f201 x + 202
f203 :: Integer -> Integer
f203 x = f202 x + 203
f204 :: Integer -> Integer
f204 x = f203 x + 204
f205 :: Integer -> Integer
f205 x = f204 x + 205
f206 :: Integer -> Integer
f206 x = f205 x + 206
f207 :: Integer -> Integer
f207 x = f206 x + 207
f208 :: Integer -> Integer
f208 x = f207 x + 208
f209 :: Integer -> Integer
f209 x = f208 x + 209
f210 :: Integer -> Integer
f210 x = f209 x + 210
f211 :: Integer -> Integer
f211 x = f210 x + 211
f212 :: Integer -> Integer
f212 x = f211 x + 212
f213 :: Integer -> Integer
f213 x = f212 x + 213
f214 :: Integer -> Integer
f214 x = f213 x + 214
f215 :: Integer -> Integer
f215 x = f214 x + 215
f216 :: Integer -> Integer
f216 x = f215 x + 216
f217 :: Integer -> Integer
f217 x = f216 x + 217
f218 :: Integer -> Integer
f218 x = f217 x + 218
f219 :: Integer -> Integer
f219 x = f218 x + 219
f220 :: Integer -> Integer
f220 x = f219 x + 220
f221 :: Integer -> Integer
f221 x = f220 x + 221
f222 :: Integer -> Integer
f222 x = f221 x + 222
f223 :: Integer -> Integer
f223 x = f222 x + 223
f224 :: Integer -> Integer
f224 x = f223 x + 224
f225 :: Integer -> Integer
f225 x = f224 x + 225
f226 :: Integer -> Integer
f226 x = f225 x + 226
f227 :: Integer -> Integer
f227 x = f226 x + 227
f228 :: Integer -> Integer
f228 x = f227 x + 228
f229 :: Integer -> Integer
f229 x = f228 x + 229
f230 :: Integer -> Integer
f230 x = f229 x + 230
f231 :: Integer -> Integer
f231 x = f230 x + 231
f232 :: Integer -> Integer
f232 x = f231 x + 232
f233 :: Integer -> Integer
f233 x = f232 x + 233
f234 :: Integer -> Integer
f234 x = f233 x + 234
f235 :: Integer -> Integer
f235 x = f234 x + 235
f236 :: Integer -> Integer
f236 x = f235 x + 236
f237 :: Integer -> Integer
f237 x = f236 x + 237
f238 :: Integer -> Integer
f238 x = f237 x + 238
f239 :: Integer -> Integer
f239 x = f238 x + 239
f240 :: Integer -> Integer
f240 x = f239 x + 240
f241 :: Integer -> Integer
f241 x = f240 x + 241
f242 :: Integer -> Integer
f242 x = f241 x + 242
f243 :: Integer -> Integer
f243 x = f242 x + 243
f244 :: Integer -> Integer
f244 x = f243 x + 244
f245 :: Integer -> Integer
f245 x = f244 x + 245
f246 :: Integer -> Integer
f246 x = f245 x + 246
f247 :: Integer -> Integer
f247 x = f246 x + 247
f248 :: Integer -> Integer
f248 x = f247 x + 248
f249 :: Integer -> Integer
f249 x = f248 x + 249
f250 :: Integer -> Integer
f250 x = f249 x + 250
f251 :: Integer -> Integer
f251 x = f250 x + 251
f252 :: Integer -> Integer
f252 x = f251 x + 252
f253 :: Integer -> Integer
f253 x = f252 x + 253
f254 :: Integer -> Integer
f254 x = f253 x + 254
f255 :: Integer -> Integer
f255 x = f254 x + 255
f256 :: Integer -> Integer
f256 x = f255 x + 256
f257 :: Integer -> Integer
f257 x = f256 x + 257
f258 :: Integer -> Integer
f258 x = f257 x + 258
f259 :: Integer -> Integer
f259 x = f258 x + 259
f260 :: Integer -> Integer
f260 x = f259 x + 260
f261 :: Integer -> Integer
f261 x = f260 x + 261
f262 :: Integer -> Integer
f262 x = f261 x + 262
f263 :: Integer -> Integer
f263 x = f262 x + 263
f264 :: Integer -> Integer
f264 x = f263 x + 264
f265 :: Integer -> Integer
f265 x = f264 x + 265
f266 :: Integer -> Integer
f266 x = f265 x + 266
f267 :: Integer -> Integer
f267 x = f266 x + 267
f268 :: Integer -> Integer
f268 x = f267 x + 268
f269 :: Integer -> Integer
f269 x = f268 x + 269
f270 :: Integer -> Integer
f270 x = f269 x + 270
f271 :: Integer -> Integer
f271 x = f270 x + 271
f272 :: Integer -> Integer
f272 x = f271 x + 272
f273 :: Integer -> Integer
f273 x = f272 x + 273
f274 :: Integer -> Integer
f274 x = f273 x + 274
f275 :: Integer -> Integer
f275 x = f274 x + 275
f276 :: Integer -> Integer
f276 x = f275 x + 276
f277 :: Integer -> Integer
f277 x = f276 x + 277
f278 :: Integer -> Integer
f278 x = f277 x + 278
f279 :: Integer -> Integer
f279 x = f278 x + 279
f280 :: Integer -> Integer
f280 x = f279 x + 280
f281 :: Integer -> Integer
f281 x = f280 x + 281
f282 :: Integer -> Integer
f282 x = f281 x + 282
f283 :: Integer -> Integer
f283 x = f282 x + 283
f284 :: Integer -> Integer
f284 x = f283 x + 284
f285 :: Integer -> Integer
f285 x = f284 x + 285
f286 :: Integer -> Integer
f286 x = f285 x + 286
f287 :: Integer -> Integer
f287 x = f286 x + 287
f288 :: Integer -> Integer
f288 x = f287 x + 288
f289 :: Integer -> Integer
f289 x = f288 x + 289
f290 :: Integer -> Integer
f290 x = f289 x + 290
f291 :: Integer -> Integer
f291 x = f290 x + 291
f292 :: Integer -> Integer
f292 x = f291 x + 292
f293 :: Integer -> Integer
f293 x = f292 x + 293
f294 :: Integer -> Integer
f294 x = f293 x + 294
f295 :: Integer -> Integer
f295 x = f294 x + 295
f296 :: Integer -> Integer
f296 x = f295 x + 296
f297 :: Integer -> Integer
f297 x = f296 x + 297
f298 :: Integer -> Integer
f298 x = f297 x + 298
f299 :: Integer -> Integer
f299 x = f298 x + 299
f300 :: Integer -> Integer
f300 x = f299 x + 300
f301 :: Integer -> Integer
f301 x = f300 x + 301
f302 :: Integer -> Integer
f302 x = f301 x + 302
f303 :: Integer -> Integer
f303 x = f302 x + 303
f304 :: Integer -> Integer
f304 x = f303 x + 304
f305 :: Integer -> Integer
f305 x = f304 x + 305
f306 :: Integer -> Integer
f306 x = f305 x + 306
f307 :: Integer -> Integer
f307 x = f306 x + 307
f308 :: Integer -> Integer
f308 x = f307 x + 308
f309 :: Integer -> Integer
f309 x = f308 x + 309
f310 :: Integer -> Integer
f310 x = f309 x + 310
f311 :: Integer -> Integer
f311 x = f310 x + 311
f312 :: Integer -> Integer
f312 x = f311 x + 312
f313 :: Integer -> Integer
f313 x = f312 x + 313
f314 :: Integer -> Integer
f314 x = f313 x + 314
f315 :: Integer -> Integer
f315 x = f314 x + 315
f316 :: Integer -> Integer
f316 x = f315 x + 316
f317 :: Integer -> Integer
f317 x = f316 x + 317
f318 :: Integer -> Integer
f318 x = f317 x + 318
f319 :: Integer -> Integer
f319 x = f318 x + 319
f320 :: Integer -> Integer
f320 x = f319 x + 320
f321 :: Integer -> Integer
f321 x = f320 x + 321
f322 :: Integer -> Integer
f322 x = f321 x + 322
f323 :: Integer -> Integer
f323 x = f322 x + 323
f324 :: Integer -> Integer
f324 x = f323 x + 324
f325 :: Integer -> Integer
f325 x = f324 x + 325
f326 :: Integer -> Integer
f326 x = f325 x + 326
f327 :: Integer -> Integer
f327 x = f326 x + 327
f328 :: Integer -> Integer
f328 x = f327 x + 328
f329 :: Integer -> Integer
f329 x = f328 x + 329
f330 :: Integer -> Integer
f330 x = f329 x + 330
f331 :: Integer -> Integer
f331 x = f330 x + 331
f332 :: Integer -> Integer
f332 x = f331 x + 332
f333 :: Integer -> Integer
f333 x = f332 x + 333
f334 :: Integer -> Integer
f334 x = f333 x + 334
f335 :: Integer -> Integer
f335 x = f334 x + 335
f336 :: Integer -> Integer
f336 x = f335 x + 336
f337 :: Integer -> Integer
f337 x = f336 x + 337
f338 :: Integer -> Integer
f338 x = f337 x + 338
f339 :: Integer -> Integer
f339 x = f338 x + 339
f340 :: Integer -> Integer
f340 x = f339 x + 340
f341 :: Integer -> Integer
f341 x = f340 x + 341
f342 :: Integer -> Integer
f342 x = f341 x + 342
f343 :: Integer -> Integer
f343 x = f342 x + 343
f344 :: Integer -> Integer
f344 x = f343 x + 344
f345 :: Integer -> Integer
f345 x = f344 x + 345
f346 :: Integer -> Integer
f346 x = f345 x + 346
f347 :: Integer -> Integer
f347 x = f346 x + 347
f348 :: Integer -> Integer
f348 x = f347 x + 348
f349 :: Integer -> Integer
f349 x = f348 x + 349
f350 :: Integer -> Integer
f350 x = f349 x + 350
f351 :: Integer -> Integer
f351 x = f350 x + 351
f352 :: Integer -> Integer
f352 x = f351 x + 352
f353 :: Integer -> Integer
f353 x = f352 x + 353
f354 :: Integer -> Integer
f354 x = f353 x + 354
f355 :: Integer -> Integer
f355 x = f354 x + 355
f356 :: Integer -> Integer
f356 x = f355 x + 356
f357 :: Integer -> Integer
f357 x = f356 x + 357
f358 :: Integer -> Integer
f358 x = f357 x + 358
f359 :: Integer -> Integer
f359 x = f358 x + 359
f360 :: Integer -> Integer
f360 x = f359 x + 360
f361 :: Integer -> Integer
f361 x = f360 x + 361
f362 :: Integer -> Integer
f362 x = f361 x + 362
f363 :: Integer -> Integer
f363 x = f362 x + 363
f364 :: Integer -> Integer
f364 x = f363 x + 364
f365 :: Integer -> Integer
f365 x = f364 x + 365
f366 :: Integer -> Integer
f366 x = f365 x + 366
f367 :: Integer -> Integer
f367 x = f366 x + 367
f368 :: Integer -> Integer
f368 x = f367 x + 368
f369 :: Integer -> Integer
f369 x = f368 x + 369
f370 :: Integer -> Integer
f370 x = f369 x + 370
f371 :: Integer -> Integer
f371 x = f370 x + 371
f372 :: Integer -> Integer
f372 x = f371 x + 372
f373 :: Integer -> Integer
f373 x = f372 x + 373
f374 :: Integer -> Integer
f374 x = f373 x + 374
f375 :: Integer -> Integer
f375 x = f374 x + 375
f376 :: Integer -> Integer
f376 x = f375 x + 376
f377 :: Integer -> Integer
f377 x = f376 x + 377
f378 :: Integer -> Integer
f378 x = f377 x + 378
f379 :: Integer -> Integer
f379 x = f378 x + 379
f380 :: Integer -> Integer
f380 x = f379 x + 380
f381 :: Integer -> Integer
f381 x = f380 x + 381
f382 :: Integer -> Integer
f382 x = f381 x + 382
f383 :: Integer -> Integer
f383 x = f382 x + 383
f384 :: Integer -> Integer
f384 x = f383 x + 384
f385 :: Integer -> Integer
f385 x = f384 x + 385
f386 :: Integer -> Integer
f386 x = f385 x + 386
f387 :: Integer -> Integer
f387 x = f386 x + 387
f388 :: Integer -> Integer
f388 x = f387 x + 388
f389 :: Integer -> Integer
f389 x = f388 x + 389
f390 :: Integer -> Integer
f390 x = f389 x + 390
f391 :: Integer -> Integer
f391 x = f390 x + 391
f392 :: Integer -> Integer
f392 x = f391 x + 392
f393 :: Integer -> Integer
f393 x = f392 x + 393
f394 :: Integer -> Integer
f394 x = f393 x + 394
f395 :: Integer -> Integer
f395 x = f394 x + 395
f396 :: Integer -> Integer
f396 x = f395 x + 396
f397 :: Integer -> Integer
f397 x = f396 x + 397
f398 :: Integer -> Integer
f398 x = f397 x + 398
f399 :: Integer -> Integer
f399 x = f398 x + 399
f400 :: Integer -> Integer
f400 x = f399 x + 400
f401 :: Integer -> Integer
f401 x = f400 x + 401
f402 :: Integer -> Integer
f402 x = f401 x + 402
f403 :: Integer -> Integer
f403 x = f402 x + 403
f404 :: Integer -> Integer
f404 x = f403 x + 404
f405 :: Integer -> Integer
f405 x = f404 x + 405
f406 :: Integer -> Integer
f406 x = f405 x + 406
f407 :: Integer -> Integer
f407 x = f406 x + 407
f408 :: Integer -> Integer
f408 x = f407 x + 408
f409 :: Integer -> Integer
f409 x = f408 x + 409
f410 :: Integer -> Integer
f410 x = f409 x + 410
f411 :: Integer -> Integer
f411 x = f410 x + 411
f412 :: Integer -> Integer
f412 x = f411 x + 412
f413 :: Integer -> Integer
f413 x = f412 x + 413
f414 :: Integer -> Integer
f414 x = f413 x + 414
f415 :: Integer -> Integer
f415 x = f414 x + 415
f416 :: Integer -> Integer
f416 x = f415 x + 416
f417 :: Integer -> Integer
f417 x = f416 x + 417
f418 :: Integer -> Integer
f418 x = f417 x + 418
f419 :: Integer -> Integer
f419 x = f418 x + 419
f420 :: Integer -> Integer
f420 x = f419 x + 420
f421 :: Integer -> Integer
f421 x = f420 x + 421
f422 :: Integer -> Integer
f422 x = f421 x + 422
f423 :: Integer -> Integer
f423 x = f422 x + 423
f424 :: Integer -> Integer
f424 x = f423 x + 424
f425 :: Integer -> Integer
f425 x = f424 x + 425
f426 :: Integer -> Integer
f426 x = f425 x + 426
f427 :: Integer -> Integer
f427 x = f426 x + 427
f428 :: Integer -> Integer
f428 x = f427 x + 428
f429 :: Integer -> Integer
f429 x = f428 x + 429
f430 :: Integer -> Integer
f430 x = f429 x + 430
f431 :: Integer -> Integer
f431 x = f430 x + 431
f432 :: Integer -> Integer
f432 x = f431 x + 432
f433 :: Integer -> Integer
f433 x = f432 x + 433
f434 :: Integer -> Integer
f434 x = f433 x + 434
f435 :: Integer -> Integer
f435 x = f434 x + 435
f436 :: Integer -> Integer
f436 x = f435 x + 436
f437 :: Integer -> Integer
f437 x = f436 x + 437
f438 :: Integer -> Integer
f438 x = f437 x + 438
f439 :: Integer -> Integer
f439 x = f438 x + 439
f440 :: Integer -> Integer
f440 x = f439 x + 440
f441 :: Integer -> Integer
f441 x = f440 x + 441
f442 :: Integer -> Integer
f442 x = f441 x + 442
f443 :: Integer -> Integer
f443 x = f442 x + 443
f444 :: Integer -> Integer
f444 x = f443 x + 444
f445 :: Integer -> Integer
f445 x = f444 x + 445
f446 :: Integer -> Integer
f446 x = f445 x + 446
f447 :: Integer -> Integer
f447 x = f446 x + 447
f448 :: Integer -> Integer
f448 x = f447 x + 448
f449 :: Integer -> Integer
f449 x = f448 x + 449
f450 :: Integer -> Integer
f450 x = f449 x + 450
f451 :: Integer -> Integer
f451 x = f450 x + 451
f452 :: Integer -> Integer
f452 x = f451 x + 452
f453 :: Integer -> Integer
f453 x = f452 x + 453
f454 :: Integer -> Integer
f454 x = f453 x + 454
f455 :: Integer -> Integer
f455 x = f454 x + 455
f456 :: Integer -> Integer
f456 x = f455 x + 456
f457 :: Integer -> Integer
f457 x = f456 x + 457
f458 :: Integer -> Integer
f458 x = f457 x + 458
f459 :: Integer -> Integer
f459 x = f458 x + 459
f460 :: Integer -> Integer
f460 x = f459 x + 460
f461 :: Integer -> Integer
f461 x = f460 x + 461
f462 :: Integer -> Integer
f462 x = f461 x + 462
f463 :: Integer -> Integer
f463 x = f462 x + 463
f464 :: Integer -> Integer
f464 x = f463 x + 464
f465 :: Integer -> Integer
f465 x = f464 x + 465
f466 :: Integer -> Integer
f466 x = f465 x + 466
f467 :: Integer -> Integer
f467 x = f466 x + 467
f468 :: Integer -> Integer
f468 x = f467 x + 468
f469 :: Integer -> Integer
f469 x = f468 x + 469
f470 :: Integer -> Integer
f470 x = f469 x + 470
f471 :: Integer -> Integer
f471 x = f470 x + 471
f472 :: Integer -> Integer
f472 x = f471 x + 472
f473 :: Integer -> Integer
f473 x = f472 x + 473
f474 :: Integer -> Integer
f474 x = f473 x + 474
f475 :: Integer -> Integer
f475 x = f474 x + 475
f476 :: Integer -> Integer
f476 x = f475 x + 476
f477 :: Integer -> Integer
f477 x = f476 x + 477
f478 :: Integer -> Integer
f478 x = f477 x + 478
f479 :: Integer -> Integer
f479 x = f478 x + 479
f480 :: Integer -> Integer
f480 x = f479 x + 480
f481 :: Integer -> Integer
f481 x = f480 x + 481
f482 :: Integer -> Integer
f482 x = f481 x + 482
f483 :: Integer -> Integer
f483 x = f482 x + 483
f484 :: Integer -> Integer
f484 x = f483 x + 484
f485 :: Integer -> Integer
f485 x = f484 x + 485
f486 :: Integer -> Integer
f486 x = f485 x + 486
f487 :: Integer -> Integer
f487 x = f486 x + 487
f488 :: Integer -> Integer
f488 x = f487 x + 488
f489 :: Integer -> Integer
f489 x = f488 x + 489
f490 :: Integer -> Integer
f490 x = f489 x + 490
f491 :: Integer -> Integer
f491 x = f490 x + 491
f492 :: Integer -> Integer
f492 x = f491 x + 492
f493 :: Integer -> Integer
f493 x = f492 x + 493
f494 :: Integer -> Integer
f494 x = f493 x + 494
f495 :: Integer -> Integer
f495 x = f494 x + 495
f496 :: Integer -> Integer
f496 x = f495 x + 496
f497 :: Integer -> Integer
f497 x = f496 x + 497
f498 :: Integer -> Integer
f498 x = f497 x + 498
f499 :: Integer -> Integer
f499 x = f498 x + 499
f500 :: Integer -> Integer
f500 x = f499 x + 500
f501 :: Integer -> Integer
f501 x = f500 x + 501
f502 :: Integer -> Integer
f502 x = f501 x + 502
f503 :: Integer -> Integer
f503 x = f502 x + 503
f504 :: Integer -> Integer
f504 x = f503 x + 504
f505 :: Integer -> Integer
f505 x = f504 x + 505
f506 :: Integer -> Integer
f506 x = f505 x + 506
f507 :: Integer -> Integer
f507 x = f506 x + 507
f508 :: Integer -> Integer
f508 x = f507 x + 508
f509 :: Integer -> Integer
f509 x = f508 x + 509
f510 :: Integer -> Integer
f510 x = f509 x + 510
f511 :: Integer -> Integer
f511 x = f510 x + 511
f512 :: Integer -> Integer
f512 x = f511 x + 512
f513 :: Integer -> Integer
f513 x = f512 x + 513
f514 :: Integer -> Integer
f514 x = f513 x + 514
f515 :: Integer -> Integer
f515 x = f514 x + 515
f516 :: Integer -> Integer
f516 x = f515 x + 516
f517 :: Integer -> Integer
f517 x = f516 x + 517
f518 :: Integer -> Integer
f518 x = f517 x + 518
f519 :: Integer -> Integer
f519 x = f518 x + 519
f520 :: Integer -> Integer
f520 x = f519 x + 520
f521 :: Integer -> Integer
f521 x = f520 x + 521
f522 :: Integer -> Integer
f522 x = f521 x + 522
f523 :: Integer -> Integer
f523 x = f522 x + 523
f524 :: Integer -> Integer
f524 x = f523 x + 524
f525 :: Integer -> Integer
f525 x = f524 x + 525
f526 :: Integer -> Integer
f526 x = f525 x + 526
f527 :: Integer -> Integer
f527 x = f526 x + 527
f528 :: Integer -> Integer
f528 x = f527 x + 528
f529 :: Integer -> Integer
f529 x = f528 x + 529
f530 :: Integer -> Integer
f530 x = f529 x + 530
f531 :: Integer -> Integer
f531 x = f530 x + 531
f532 :: Integer -> Integer
f532 x = f531 x + 532
f533 :: Integer -> Integer
f533 x = f532 x + 533
f534 :: Integer -> Integer
f534 x = f533 x + 534
f535 :: Integer -> Integer
f535 x = f534 x + 535
f536 :: Integer -> Integer
f536 x = f535 x + 536
f537 :: Integer -> Integer
f537 x = f536 x + 537
f538 :: Integer -> Integer
f538 x = f537 x + 538
f539 :: Integer -> Integer
f539 x = f538 x + 539
f540 :: Integer -> Integer
f540 x = f539 x + 540
f541 :: Integer -> Integer
f541 x = f540 x + 541
f542 :: Integer -> Integer
f542 x = f541 x + 542
f543 :: Integer -> Integer
f543 x = f542 x + 543
f544 :: Integer -> Integer
f544 x = f543 x + 544
f545 :: Integer -> Integer
f545 x = f544 x + 545
f546 :: Integer -> Integer
f546 x = f545 x + 546
f547 :: Integer -> Integer
f547 x = f546 x + 547
f548 :: Integer -> Integer
f548 x = f547 x + 548
f549 :: Integer -> Integer
f549 x = f548 x + 549
f550 :: Integer -> Integer
f550 x = f549 x + 550
f551 :: Integer -> Integer
f551 x = f550 x + 551
f552 :: Integer -> Integer
f552 x = f551 x + 552
f553 :: Integer -> Integer
f553 x = f552 x + 553
f554 :: Integer -> Integer
f554 x = f553 x + 554
f555 :: Integer -> Integer
f555 x = f554 x + 555
f556 :: Integer -> Integer
f556 x = f555 x + 556
f557 :: Integer -> Integer
f557 x = f556 x + 557
f558 :: Integer -> Integer
f558 x = f557 x + 558
f559 :: Integer -> Integer
f559 x = f558 x + 559
f560 :: Integer -> Integer
f560 x = f559 x + 560
f561 :: Integer -> Integer
f561 x = f560 x + 561
f562 :: Integer -> Integer
f562 x = f561 x + 562
f563 :: Integer -> Integer
f563 x = f562 x + 563
f564 :: Integer -> Integer
f564 x = f563 x + 564
f565 :: Integer -> Integer
f565 x = f564 x + 565
f566 :: Integer -> Integer
f566 x = f565 x + 566
f567 :: Integer -> Integer
f567 x = f566 x + 567
f568 :: Integer -> Integer
f568 x = f567 x + 568
f569 :: Integer -> Integer
f569 x = f568 x + 569
f570 :: Integer -> Integer
f570 x = f569 x + 570
f571 :: Integer -> Integer
f571 x = f570 x + 571
f572 :: Integer -> Integer
f572 x = f571 x + 572
f573 :: Integer -> Integer
f573 x = f572 x + 573
f574 :: Integer -> Integer
f574 x = f573 x + 574
f575 :: Integer -> Integer
f575 x = f574 x + 575
f576 :: Integer -> Integer
f576 x = f575 x + 576
f577 :: Integer -> Integer
f577 x = f576 x + 577
f578 :: Integer -> Integer
f578 x = f577 x + 578
f579 :: Integer -> Integer
f579 x = f578 x + 579
f580 :: Integer -> Integer
f580 x = f579 x + 580
f581 :: Integer -> Integer
f581 x = f580 x + 581
f582 :: Integer -> Integer
f582 x = f581 x + 582
f583 :: Integer -> Integer
f583 x = f582 x + 583
f584 :: Integer -> Integer
f584 x = f583 x + 584
f585 :: Integer -> Integer
f585 x = f584 x + 585
f586 :: Integer -> Integer
f586 x = f585 x + 586
f587 :: Integer -> Integer
f587 x = f586 x + 587
f588 :: Integer -> Integer
f588 x = f587 x + 588
f589 :: Integer -> Integer
f589 x = f588 x + 589
f590 :: Integer -> Integer
f590 x = f589 x + 590
f591 :: Integer -> Integer
f591 x = f590 x + 591
f592 :: Integer -> Integer
f592 x = f591 x + 592
f593 :: Integer -> Integer
f593 x = f592 x + 593
f594 :: Integer -> Integer
f594 x = f593 x + 594
f595 :: Integer -> Integer
f595 x = f594 x + 595
f596 :: Integer -> Integer
f596 x = f595 x + 596
f597 :: Integer -> Integer
f597 x = f596 x + 597
f598 :: Integer -> Integer
f598 x = f597 x + 598
f599 :: Integer -> Integer
f599 x = f598 x + 599
f600 :: Integer -> Integer
f600 x = f599 x + 600

data T1 = A1 | B1 Integer deriving (Eq, Show)
data T2 = A2 | B2 Integer deriving (Eq, Show)
data T3 = A3 | B3 Integer deriving (Eq, Show)
data T4 = A4 | B4 Integer deriving (Eq, Show)
data T5 = A5 | B5 Integer deriving (Eq, Show)
data T6 = A6 | B6 Integer deriving (Eq, Show)
data T7 = A7 | B7 Integer deriving (Eq, Show)
data T8 = A8 | B8 Integer deriving (Eq, Show)
data T9 = A9 | B9 Integer deriving (Eq, Show)
data T10 = A10 | B10 Integer deriving (Eq, Show)
data T11 = A11 | B11 Integer deriving (Eq, Show)
data T12 = A12 | B12 Integer deriving (Eq, Show)
data T13 = A13 | B13 Integer deriving (Eq, Show)
data T14 = A14 | B14 Integer deriving (Eq, Show)
data T15 = A15 | B15 Integer deriving (Eq, Show)
data T16 = A16 | B16 Integer deriving (Eq, Show)
data T17 = A17 | B17 Integer deriving (Eq, Show)
data T18 = A18 | B18 Integer deriving (Eq, Show)
data T19 = A19 | B19 Integer deriving (Eq, Show)
data T20 = A20 | B20 Integer deriving (Eq, Show)
data T21 = A21 | B21 Integer deriving (Eq, Show)
data T22 = A22 | B22 Integer deriving (Eq, Show)
data T23 = A23 | B23 Integer deriving (Eq, Show)
data T24 = A24 | B24 Integer deriving (Eq, Show)
data T25 = A25 | B25 Integer deriving (Eq, Show)
data T26 = A26 | B26 Integer deriving (Eq, Show)
data T27 = A27 | B27 Integer deriving (Eq, Show)
data T28 = A28 | B28 Integer deriving (Eq, Show)
data T29 = A29 | B29 Integer deriving (Eq, Show)
data T30 = A30 | B30 Integer deriving (Eq, Show)
data T31 = A31 | B31 Integer deriving (Eq, Show)
data T32 = A32 | B32 Integer deriving (Eq, Show)
data T33 = A33 | B33 Integer deriving (Eq, Show)
data T34 = A34 | B34 Integer deriving (Eq, Show)
data T35 = A35 | B35 Integer deriving (Eq, Show)
data T36 = A36 | B36 Integer deriving (Eq, Show)
data T37 = A37 | B37 Integer deriving (Eq, Show)
data T38 = A38 | B38 Integer deriving (Eq, Show)
data T39 = A39 | B39 Integer deriving (Eq, Show)
data T40 = A40 | B40 Integer deriving (Eq, Show)
data T41 = A41 | B41 Integer deriving (Eq, Show)
data T42 = A42 | B42 Integer deriving (Eq, Show)
data T43 = A43 | B43 Integer deriving (Eq, Show)
data T44 = A44 | B44 Integer deriving (Eq, Show)
data T45 = A45 | B45 Integer deriving (Eq, Show)
data T46 = A46 | B46 Integer deriving (Eq, Show)
data T47 = A47 | B47 Integer deriving (Eq, Show)
data T48 = A48 | B48 Integer deriving (Eq, Show)
data T49 = A49 | B49 Integer deriving (Eq, Show)
data T50 = A50 | B50 Integer deriving (Eq, Show)

class C1 a where
  c1 :: a -> Integer
instance C1 T1 where
  c1 (B1 k) = k * 1
  c1 A1 = 1
instance C1 T2 where
  c1 (B2 k) = k * 1
  c1 A2 = 2
instance C1 T3 where
  c1 (B3 k) = k * 1
  c1 A3 = 3
instance C1 T4 where
  c1 (B4 k) = k * 1
  c1 A4 = 4
instance C1 T5 where
  c1 (B5 k) = k * 1
  c1 A5 = 5
instance C1 T6 where
  c1 (B6 k) = k * 1
  c1 A6 = 6
class C2 a where
  c2 :: a -> Integer
instance C2 T1 where
  c2 (B1 k) = k * 2
  c2 A1 = 1
instance C2 T2 where
  c2 (B2 k) = k * 2
  c2 A2 = 2
instance C2 T3 where
  c2 (B3 k) = k * 2
  c2 A3 = 3
instance C2 T4 where
  c2 (B4 k) = k * 2
  c2 A4 = 4
instance C2 T5 where
  c2 (B5 k) = k * 2
  c2 A5 = 5
instance C2 T6 where
  c2 (B6 k) = k * 2
  c2 A6 = 6
class C3 a where
  c3 :: a -> Integer
instance C3 T1 where
  c3 (B1 k) = k * 3
  c3 A1 = 1
instance C3 T2 where
  c3 (B2 k) = k * 3
  c3 A2 = 2
instance C3 T3 where
  c3 (B3 k) = k * 3
  c3 A3 = 3
instance C3 T4 where
  c3 (B4 k) = k * 3
  c3 A4 = 4
instance C3 T5 where
  c3 (B5 k) = k * 3
  c3 A5 = 5
instance C3 T6 where
  c3 (B6 k) = k * 3
  c3 A6 = 6
class C4 a where
  c4 :: a -> Integer
instance C4 T1 where
  c4 (B1 k) = k * 4
  c4 A1 = 1
instance C4 T2 where
  c4 (B2 k) = k * 4
  c4 A2 = 2
instance C4 T3 where
  c4 (B3 k) = k * 4
  c4 A3 = 3
instance C4 T4 where
  c4 (B4 k) = k * 4
  c4 A4 = 4
instance C4 T5 where
  c4 (B5 k) = k * 4
  c4 A5 = 5
instance C4 T6 where
  c4 (B6 k) = k * 4
  c4 A6 = 6
class C5 a where
  c5 :: a -> Integer
instance C5 T1 where
  c5 (B1 k) = k * 5
  c5 A1 = 1
instance C5 T2 where
  c5 (B2 k) = k * 5
  c5 A2 = 2
instance C5 T3 where
  c5 (B3 k) = k * 5
  c5 A3 = 3
instance C5 T4 where
  c5 (B4 k) = k * 5
  c5 A4 = 4
instance C5 T5 where
  c5 (B5 k) = k * 5
  c5 A5 = 5
instance C5 T6 where
  c5 (B6 k) = k * 5
  c5 A6 = 6
class C6 a where
  c6 :: a -> Integer
instance C6 T1 where
  c6 (B1 k) = k * 6
  c6 A1 = 1
instance C6 T2 where
  c6 (B2 k) = k * 6
  c6 A2 = 2
instance C6 T3 where
  c6 (B3 k) = k * 6
  c6 A3 = 3
instance C6 T4 where
  c6 (B4 k) = k * 6
  c6 A4 = 4
instance C6 T5 where
  c6 (B5 k) = k * 6
  c6 A5 = 5
instance C6 T6 where
  c6 (B6 k) = k * 6
  c6 A6 = 6
class C7 a where
  c7 :: a -> Integer
instance C7 T1 where
  c7 (B1 k) = k * 7
  c7 A1 = 1
instance C7 T2 where
  c7 (B2 k) = k * 7
  c7 A2 = 2
instance C7 T3 where
  c7 (B3 k) = k * 7
  c7 A3 = 3
instance C7 T4 where
  c7 (B4 k) = k * 7
  c7 A4 = 4
instance C7 T5 where
  c7 (B5 k) = k * 7
  c7 A5 = 5
instance C7 T6 where
  c7 (B6 k) = k * 7
  c7 A6 = 6
class C8 a where
  c8 :: a -> Integer
instance C8 T1 where
  c8 (B1 k) = k * 8
  c8 A1 = 1
instance C8 T2 where
  c8 (B2 k) = k * 8
  c8 A2 = 2
instance C8 T3 where
  c8 (B3 k) = k * 8
  c8 A3 = 3
instance C8 T4 where
  c8 (B4 k) = k * 8
  c8 A4 = 4
instance C8 T5 where
  c8 (B5 k) = k * 8
  c8 A5 = 5
instance C8 T6 where
  c8 (B6 k) = k * 8
  c8 A6 = 6
class C9 a where
  c9 :: a -> Integer
instance C9 T1 where
  c9 (B1 k) = k * 9
  c9 A1 = 1
instance C9 T2 where
  c9 (B2 k) = k * 9
  c9 A2 = 2
instance C9 T3 where
  c9 (B3 k) = k * 9
  c9 A3 = 3
instance C9 T4 where
  c9 (B4 k) = k * 9
  c9 A4 = 4
instance C9 T5 where
  c9 (B5 k) = k * 9
  c9 A5 = 5
instance C9 T6 where
  c9 (B6 k) = k * 9
  c9 A6 = 6
class C10 a where
  c10 :: a -> Integer
instance C10 T1 where
  c10 (B1 k) = k * 10
  c10 A1 = 1
instance C10 T2 where
  c10 (B2 k) = k * 10
  c10 A2 = 2
instance C10 T3 where
  c10 (B3 k) = k * 10
  c10 A3 = 3
instance C10 T4 where
  c10 (B4 k) = k * 10
  c10 A4 = 4
instance C10 T5 where
  c10 (B5 k) = k * 10
  c10 A5 = 5
instance C10 T6 where
  c10 (B6 k) = k * 10
  c10 A6 = 6
class C11 a where
  c11 :: a -> Integer
instance C11 T1 where
  c11 (B1 k) = k * 11
  c11 A1 = 1
instance C11 T2 where
  c11 (B2 k) = k * 11
  c11 A2 = 2
instance C11 T3 where
  c11 (B3 k) = k * 11
  c11 A3 = 3
instance C11 T4 where
  c11 (B4 k) = k * 11
  c11 A4 = 4
instance C11 T5 where
  c11 (B5 k) = k * 11
  c11 A5 = 5
instance C11 T6 where
  c11 (B6 k) = k * 11
  c11 A6 = 6
class C12 a where
  c12 :: a -> Integer
instance C12 T1 where
  c12 (B1 k) = k * 12
  c12 A1 = 1
instance C12 T2 where
  c12 (B2 k) = k * 12
  c12 A2 = 2
instance C12 T3 where
  c12 (B3 k) = k * 12
  c12 A3 = 3
instance C12 T4 where
  c12 (B4 k) = k * 12
  c12 A4 = 4
instance C12 T5 where
  c12 (B5 k) = k * 12
  c12 A5 = 5
instance C12 T6 where
  c12 (B6 k) = k * 12
  c12 A6 = 6
class C13 a where
  c13 :: a -> Integer
instance C13 T1 where
  c13 (B1 k) = k * 13
  c13 A1 = 1
instance C13 T2 where
  c13 (B2 k) = k * 13
  c13 A2 = 2
instance C13 T3 where
  c13 (B3 k) = k * 13
  c13 A3 = 3
instance C13 T4 where
  c13 (B4 k) = k * 13
  c13 A4 = 4
instance C13 T5 where
  c13 (B5 k) = k * 13
  c13 A5 = 5
instance C13 T6 where
  c13 (B6 k) = k * 13
  c13 A6 = 6
class C14 a where
  c14 :: a -> Integer
instance C14 T1 where
  c14 (B1 k) = k * 14
  c14 A1 = 1
instance C14 T2 where
  c14 (B2 k) = k * 14
  c14 A2 = 2
instance C14 T3 where
  c14 (B3 k) = k * 14
  c14 A3 = 3
instance C14 T4 where
  c14 (B4 k) = k * 14
  c14 A4 = 4
instance C14 T5 where
  c14 (B5 k) = k * 14
  c14 A5 = 5
instance C14 T6 where
  c14 (B6 k) = k * 14
  c14 A6 = 6
class C15 a where
  c15 :: a -> Integer
instance C15 T1 where
  c15 (B1 k) = k * 15
  c15 A1 = 1
instance C15 T2 where
  c15 (B2 k) = k * 15
  c15 A2 = 2
instance C15 T3 where
  c15 (B3 k) = k * 15
  c15 A3 = 3
instance C15 T4 where
  c15 (B4 k) = k * 15
  c15 A4 = 4
instance C15 T5 where
  c15 (B5 k) = k * 15
  c15 A5 = 5
instance C15 T6 where
  c15 (B6 k) = k * 15
  c15 A6 = 6
