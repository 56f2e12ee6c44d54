### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = lectura
correio-etapa-gravacao = escritura

## Situação e tipo da caixa

correio-estado-integro = intacto: nada que corregir
correio-estado-reparavel = dañado, pero todos los mensajes se recuperan completos
correio-estado-parcial = dañado: algunos mensajes se recuperan incompletos
correio-estado-sem-conteudo = no se encontró ningún mensaje
correio-situacao = Estado: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = PST antiguo (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (caché de Outlook/Exchange)
correio-tipo-mbox = Buzón MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Elementos recuperados
correio-pasta-raiz = (raíz del archivo)
correio-pasta-mensagens = Mensajes
correio-pasta-sem-nome = Carpeta
correio-sem-assunto = sin asunto
correio-anexo = adjunto
correio-caixa = buzón

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas ->
    [one] { $pastas } carpeta
   *[other] { $pastas } carpetas
} y { $mensagens ->
    [one] { $mensagens } mensaje
   *[other] { $mensagens } mensajes
}.
correio-pst-nome-caixa = nombre del buzón: { $nome }
correio-pst-cabecalho = La cabecera del archivo está dañada; el formato se dedujo por el contenido.
correio-pst-cortado = El archivo está cortado (copia o descarga interrumpida); lo que había al final se perdió.
correio-pst-indices = Los índices internos estaban dañados; los mensajes se encontraron recorriendo todo el archivo.
correio-pst-nomes-achados = El mapa de nombres de las propiedades no estaba en el índice; se encontró entre los bloques del archivo.
correio-pst-achadas = Carpetas y mensajes que habían desaparecido de las listas y se volvieron a encontrar: { $pastas } y { $mensagens }.
correio-pst-sem-pasta = Mensajes que perdieron su carpeta (van a "{ $pasta }"): { $n }.
correio-pst-danificadas = Mensajes con partes dañadas (se recuperan incompletos): { $n }.
correio-pst-ilegiveis = Mensajes que ya no se pueden leer: { $n }.
correio-pst-ost = Un OST es la copia local de una cuenta de Exchange u Outlook.com; el PST nuevo se abre en cualquier Outlook, sin la cuenta.
correio-pst-senha = El buzón tenía contraseña de Outlook; el PST nuevo sale sin contraseña.

## Diagnóstico de MBOX

correio-mbox-resumo = Buzón MBOX, { $tamanho }: { $mensagens ->
    [one] { $mensagens } mensaje
   *[other] { $mensagens } mensajes
} ({ $inteiras ->
    [one] { $inteiras } completo
   *[other] { $inteiras } completos
}).
correio-mbox-sem-separador = Mensajes que perdieron la línea que separa un mensaje del otro: { $n }.
correio-mbox-separador-falso = Mensajes que estaban partidos en dos por una línea "From " en el cuerpo: { $n }.
correio-mbox-zerado = Mensajes con tramos puestos a cero en el disco: { $n }.
correio-mbox-cortadas = Mensajes cortados al final: { $n }.
correio-mbox-repetidas = Mensajes repetidos: { $n }.

## Gravação

correio-conferindo = Comprobando la huella digital del original (SHA-256) antes de empezar.
correio-original-aberto = Original abierto solo para lectura. Huella digital guardada (SHA-256 { $hash }…).
correio-original-igual = El original sigue exactamente igual (SHA-256 comprobado).
correio-gravando-pst = Escribiendo el PST nuevo.
correio-dividido = Resultado dividido en { $n } archivos PST.
correio-convertendo = Convirtiendo los mensajes a { $formato }.
correio-fragmentos = Fragmentos sueltos, sin cabecera de correo, dejados fuera: { $n }.
correio-salvas = Mensajes guardados: { $n }.
correio-incompletas = Salieron incompletos (partes perdidas en el original): { $n }.
correio-ilegiveis = Mensajes que ya no se podían leer: { $n }.
correio-sistema = Elementos internos de Outlook (carpetas del sistema) no copiados, porque Outlook los rehace solo: { $n }.
correio-rotulo-reparado = { $base } (reparado)
correio-rotulo-sem-data = { $base } (sin fecha)
correio-rotulo-parte = { $base } (parte { $parte })
correio-dividir-ano = año

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - INFORME
correio-rel-original = Original:
correio-rel-tamanho = Tamaño:
correio-rel-resultado = Resultado:
correio-rel-passos = PASO A PASO
correio-rel-nome = { $nome } - informe

## Erros de comandos e tarefas

correio-erro-sem-pst = No encontré nada de PST u OST en este archivo.
correio-erro-ler = No pude leer el archivo: { $erro }
correio-erro-pasta = Elija el archivo del buzón (.pst, .ost o .mbox), no una carpeta.
correio-erro-nenhuma-aberta = Ningún buzón abierto.
correio-erro-mensagem = Este mensaje ya no se puede leer.
correio-erro-sem-mensagens = no encontré mensajes de correo en este archivo
correio-erro-mbox-pst = MBOX a PST aún no está disponible; guarde como MBOX o EML
correio-erro-divisao = "{ $texto }" no es "{ $ano }" ni un tamaño en GB
correio-erro-salvar = No se pudo guardar: { $erro }
correio-erro-relatorio = No pude escribir el informe: { $erro }

correio-pst-alem-do-fim = Fragmentos a los que los índices aún apuntan, pero que quedaban después del corte del archivo y se perdieron: { $n }.
correio-pst-indices-perdidos = Partes de los índices internos que no se pudieron recuperar (los mensajes registrados en ellas pueden haberse perdido): { $n }.
correio-pst-perdidas = Carpetas y mensajes que las listas aún muestran, pero que ya no están en el archivo (perdidos): { $pastas } y { $mensagens }.
correio-pst-nomes = El mapa de nombres de las propiedades estaba dañado; los campos con nombre propio (como categorías y datos de citas y contactos) pueden faltar en los mensajes.
correio-colunas-demais = Columnas de las listas de destinatarios por encima del límite de 255 del formato, omitidas: { $n }.
correio-nomes-cheios = Propiedades con nombre omitidas porque el mapa de nombres del nuevo PST está lleno: { $n }.
correio-tipos-invalidos = Propiedades de tipo no válido (ilegibles en el original), omitidas: { $n }.
correio-recusada = Un mensaje más grande de lo que admite el formato PST, dejado fuera.
correio-recusadas = Mensajes más grandes de lo que admite el formato PST, dejados fuera: { $n }.

## Guardado: causas de fallo que el usuario puede resolver

correio-erro-pasta-sem-permissao = sin permiso para escribir en la carpeta { $pasta }. Copie el buzón a una carpeta suya donde pueda escribir (como Documentos) y abra esa copia.
correio-erro-pasta-so-leitura = la carpeta { $pasta } está en un disco de solo lectura. Copie el buzón a una carpeta suya donde pueda escribir (como Documentos) y abra esa copia.
correio-erro-disco-cheio = el disco de la carpeta { $pasta } está lleno. Libere espacio en él, o copie el buzón a un disco con más espacio y abra esa copia.
correio-erro-pasta-sumiu = la carpeta { $pasta } ya no existe (se quitó el disco o se borró la carpeta). Revise el disco, o copie el buzón a una carpeta suya y abra esa copia.
correio-erro-caminho-longo = la ruta de la carpeta { $pasta } es demasiado larga. Copie el buzón a una carpeta de ruta corta (como Documentos) y abra esa copia.
correio-erro-disco = el disco de la carpeta { $pasta } falló al escribir. Revise el disco, o copie el buzón a otro disco y abra esa copia.
correio-erro-pasta-link = { $pasta } es un acceso directo (enlace simbólico) a otro lugar, y el guardado no pasa por accesos directos. Borre o cambie el nombre de ese acceso directo, o copie el buzón a otra carpeta y abra esa copia.
correio-erro-sem-leitura = Sin permiso para leer { $caminho }. Copie el buzón a una carpeta suya (como Documentos) y abra esa copia.
correio-original-encolheu = El original se encogió o desapareció durante el guardado (disco retirado, red caída u otro programa tocándolo); no se escribió nada en la carpeta de salida.
correio-rascunhos-recolhidos = Carpetas de trabajo dejadas por guardados interrumpidos, borradas: { $n }.
